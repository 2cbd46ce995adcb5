#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/ui/PanelHostHandle.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

// The first-time hints: a step number and a done flag in the store, looked
// at again whenever something relevant happens. It sits on the canvas that
// holds its hint buttons and pointing hands.
class Tutorial final : public engine::Behaviour {
public:
    PanelHostHandle Host;
    // The hint of the summon steps and the hint of the merge steps; a press
    // on either moves the tutorial on.
    engine::Handle<engine::GameObject> Hint0;
    engine::Handle<engine::GameObject> Hint1;
    // The pointing hands, on the summon button and over the board.
    engine::Handle<engine::GameObject> SummonHand;
    engine::Handle<engine::GameObject> BoardHand;

    // Shows the hint of the stored step, or ends the tutorial with its gift.
    void CheckTutorial();
    void OnTutorialClick();
    // The hint text of a tutorial step.
    static std::string GetTutorialStr(int index);
};

}  // namespace game
