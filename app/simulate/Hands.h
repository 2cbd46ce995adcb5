#pragma once

#include "engine/core/Vec2.h"
#include "engine/script/ScriptRunner.h"

#include <string>

namespace engine {
class GameObject;
}

namespace sim {

// The simulated player's finger. It presses and drags through the engine's
// pointer events, exactly as the window's mouse and the script actions do,
// and only where a finger could: a button that is hidden, switched off or
// covered by something else is not pressed.
class Hands {
public:
    enum class Press { Done, Missing, Hidden, Disabled, Covered };

    explicit Hands(engine::ScriptRunner::Hooks hooks) : _hooks(std::move(hooks)) {}

    // Whether the button at a path under the canvas can be pressed now.
    Press CanPress(const std::string& path) const;
    // Presses and releases it; one frame passes. `purchase` marks a press
    // that may spend gold.
    Press Click(const std::string& path, bool purchase = false);
    // Press at `from`, move to `to`, release: ScriptRunner::DragFrames + 2 frames.
    void Drag(engine::Vec2 from, engine::Vec2 to);
    void Wait(int frames);

    // A press at `point` lands on `object` or one of its children.
    static bool Reaches(engine::Vec2 point, const engine::GameObject& object);

    // Whether the frame that just ran delivered a purchase press; clears it.
    bool TakePurchase() {
        const bool p = _purchase;
        _purchase = false;
        return p;
    }

private:
    engine::ScriptRunner::Hooks _hooks;
    bool _purchase = false;
};

}  // namespace sim
