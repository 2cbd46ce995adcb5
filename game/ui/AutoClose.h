#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// A countdown on a popup: when it runs out it presses the popup's button for
// the player (or hides the popup when there is none) and raises Closed, so
// the game goes on unattended during auto play.
class AutoClose : public engine::Behaviour {
public:
    // Countdown length in seconds of game time.
    float CloseTime = 5.0f;
    // Shows the time left in whole seconds.
    engine::Handle<engine::Text> Lbl;
    // Pressed when the countdown runs out; without one the popup hides itself.
    engine::Handle<engine::Button> AutoButton;
    engine::Event<> Closed;

    // Restarts the countdown.
    void SetTimer();
    // The countdown runs, and its label shows, only while `on`: a reward
    // popup closes by itself during unattended play and otherwise waits.
    void RunWhile(bool on);

    void OnEnable() override;
    void Update() override;

    float TimeLeft() const { return _timer; }

private:
    float _timer = 0.0f;
    // The countdown acts once: a button whose action leaves the popup open
    // must not be pressed again on every following frame (a reward button
    // would pay each time).
    bool _fired = false;
};

}  // namespace game
