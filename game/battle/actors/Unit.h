#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/core/BigNum.h"

namespace engine {
class Collision2D;
class GameObject;
}  // namespace engine

namespace game {

// Anything that fights: hit points, an attack value and a death event. The
// defended character is a plain Unit; heroes and enemies derive from it.
class Unit : public engine::Behaviour {
public:
    // Every unit starts at 0; enemies fill it from their row.
    BigNum HP;
    int HPMax = 10;
    int ATT = 1;
    engine::Event<> Dead;

    // Takes damage; at zero or below raises Dead and destroys the object.
    virtual void BeAttacked(int dmg);

    // An enemy bumping into the unit hurts it with the enemy's attack.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    bool HearsContactWith(const engine::GameObject& other) const override;
};

}  // namespace game
