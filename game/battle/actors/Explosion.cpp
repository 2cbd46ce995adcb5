/*
 * Passes the explosion's ATT to the Enemy component of an object tagged Enemy when that object
 * enters the trigger.
 */
#include "game/battle/actors/Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/battle/actors/Enemy.h"

namespace game {

void Explosion::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject->tag != "Enemy") return;
    if (auto* enemy = other.gameObject->GetComponent<Enemy>()) enemy->BeAttacked(ATT);
}

}  // namespace game
