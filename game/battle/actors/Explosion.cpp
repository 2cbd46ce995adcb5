#include "game/battle/actors/Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "game/battle/actors/Enemy.h"

namespace game {

void Explosion::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->tag != "Enemy") return;
    if (auto* enemy = collision.gameObject->GetComponent<Enemy>()) enemy->BeAttacked(ATT);
}

}  // namespace game
