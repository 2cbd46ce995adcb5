#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Bobs its object between its starting height and `Distance` above it, at
// `Speed` units per second of game time, starting with one step down.
class UpDownForever : public engine::Behaviour {
public:
    float Distance = 50.0f;
    float Speed = 1.0f;
    bool GoingUp = false;

    void Update() override;

private:
    float _distanceLeft = 0.0f;
};

}  // namespace game
