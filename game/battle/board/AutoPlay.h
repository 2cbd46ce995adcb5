#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/battle/board/AutoPlayHost.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class CardBoard;

// The two timed boosts: auto play, which summons and merges by itself, and
// fast play, which runs the battle at double speed. A behaviour on the
// controller's object; the controller's one-second tick runs it.
class AutoPlay final : public engine::Behaviour {
public:
    // The controller; read as null once it is gone.
    engine::Handle<engine::Behaviour> Host;
    engine::Handle<CardBoard> Board;
    engine::Handle<engine::Text> LblAutoTimeLeft;

    void OnOneSecIsDone();
    void OnAutoClick();
    void OnAutoAdsClick();
    // "hh:mm:ss" of a remaining time (hours of the day only).
    static std::string FormatTimeLeft(double totalSeconds);

    bool IsAutoPlayOn() const { return _isAutoPlayOn; }
    bool IsFastPlayOn() const { return _isFastPlayOn; }

private:
    AutoPlayHost* TheHost() const { return dynamic_cast<AutoPlayHost*>(Host.Get()); }
    void FillAutoPopup();
    void ShowAutoTimeLeft();

    bool _isAutoPlayOn = false;
    bool _isFastPlayOn = false;
};

}  // namespace game
