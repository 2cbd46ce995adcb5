#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/ui/UiText.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

// The toast: a short text that slides from its hidden height to `Target`,
// stays there for `FloatingTime` seconds of game time, slides back and hides
// its own object. A new message replaces the one on screen and starts over;
// one on screen when the player changes language is shown in the new one.
class InstantMessageUI : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;
    // The shown position: the toast slides to this object's position.
    engine::Handle<engine::GameObject> Target;
    // Seconds of game time the toast stays at the shown position.
    float FloatingTime = 3.0f;
    // Slide step per frame in canvas units; deliberately not scaled by time,
    // so fast play does not hurry the slide.
    float MoveSpeed = 3.0f;

    void ShowMessage(const UiText& msg);

    void Start() override;
    void Update() override;

    // Stay time left; above 0 while the toast is sliding in or showing.
    float FloatTimeLeft() const { return _floatTimeChecker; }

private:
    // Takes the current height as the hidden height, once.
    void RememberHideY();

    float _hideY = -34.0f;
    bool _hideYKnown = false;
    float _floatTimeChecker = 0.0f;
};

}  // namespace game
