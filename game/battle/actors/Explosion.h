#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Collision2D;
}

namespace game {

// What an explosive projectile leaves: it hurts every enemy whose collision
// with it begins while it is awake, once per collision.
class Explosion : public engine::Behaviour {
public:
    int ATT = 1;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
