/*
 * Presses, drags and waits for the simulated player by building script actions and running them
 * through ScriptRunner with the stored hooks. Click first asks CanPress, which looks the button
 * up, checks its state and then uses Reaches to see whether a pointer at its centre would hit it.
 * Nothing is executed unless the answer is Done.
 */
#include "app/simulate/Hands.h"

#include "engine/core/GameObject.h"
#include "engine/script/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace sim {

bool Hands::Reaches(engine::Vec2 point, const engine::GameObject& object) {
    auto* events = engine::EventSystem::Current();
    if (!events) return false;
    // Climbs from the topmost hit to the root, so a hit on a label inside a button counts as the
    // button.
    for (engine::GameObject* hit = events->Raycast(point); hit;
         hit = hit->transform.Parent() ? hit->transform.Parent()->gameObject : nullptr) {
        if (hit == &object) return true;
    }
    return false;
}

Hands::Press Hands::CanPress(const std::string& path) const {
    engine::GameObject* object = engine::ScriptRunner::FindUnderCanvas(path);
    if (!object) return Press::Missing;
    if (!object->ActiveInHierarchy() || object->IsDestroying()) return Press::Hidden;
    auto* button = object->GetComponent<engine::Button>();
    if (!button || !button->IsEnabled() || !button->interactable) return Press::Disabled;
    const engine::Vec3 centre = object->transform.Position();
    if (!Reaches({centre.x, centre.y}, *object)) return Press::Covered;
    return Press::Done;
}

Hands::Press Hands::Click(const std::string& path, bool purchase) {
    const Press can = CanPress(path);
    if (can != Press::Done) return can;
    engine::ScriptAction action;
    action.kind = engine::ScriptAction::Kind::Click;
    action.argument = path;
    // Set before Execute, because the frame that delivers the press runs inside that call.
    _purchase = purchase;
    engine::ScriptRunner::Execute(action, _hooks);
    return Press::Done;
}

void Hands::Drag(engine::Vec2 from, engine::Vec2 to) {
    engine::ScriptAction action;
    action.kind = engine::ScriptAction::Kind::Drag;
    action.from = from;
    action.to = to;
    engine::ScriptRunner::Execute(action, _hooks);
}

void Hands::Wait(int frames) {
    for (int i = 0; i < frames; ++i) _hooks.frame();
}

}  // namespace sim
