/*
 * Sets the small scale at once in Start, so the object waits out the delay already shrunk.
 */
#include "game/ui/ScaleUpWhenVisible.h"

#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

namespace game {

void ScaleUpWhenVisible::Start() {
    transform->localScale = {InitScale, InitScale, InitScale};
    engine::Tween::Scale(*transform, TargetScale, ScailingDur).SetEase(engine::Ease::OutBack).SetDelay(Delay);
}

}  // namespace game
