#include "game/battle/actors/ActorEffects.h"

#include "engine/core/GameObject.h"
#include "game/ui/ScaleAndFade.h"
#include "game/ui/SoundPlayer.h"

namespace game {

bool ActorEffects::HasOwnSound(const engine::GameObject& obj) { return obj.GetComponent<SoundPlayer>() != nullptr; }

bool ActorEffects::PlayOwnSound(engine::GameObject& obj) {
    auto* player = obj.GetComponent<SoundPlayer>();
    if (!player) return false;
    // The player itself stays silent while sound effects are switched off.
    player->Play();
    return true;
}

void ActorEffects::PlayPop(engine::GameObject& obj) {
    // The pop may sit on the picture under the object, so the object's own
    // scale stays the caller's.
    if (auto* pop = obj.GetComponentInChildren<ScaleAndFade>()) pop->Play();
}

}  // namespace game
