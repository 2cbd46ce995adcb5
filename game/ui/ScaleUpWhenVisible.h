#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Scales its object in from `InitScale` to `TargetScale` with a slight
// overshoot, once, after `Delay` seconds.
class ScaleUpWhenVisible : public engine::Behaviour {
public:
    float InitScale = 0.1f;
    float TargetScale = 1.0f;
    float ScailingDur = 0.5f;
    float Delay = 0.0f;

    void Start() override;
};

}  // namespace game
