#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Collider2D;
}

namespace game {

// What an explosive projectile leaves: it hurts every enemy that begins to
// touch it while it is awake, once per touch. It pushes nobody.
class Explosion : public engine::Behaviour {
public:
    int ATT = 1;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
