#include "game/battle/actors/Unit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace game {

void Unit::BeAttacked(int dmg) {
    // A unit already on its way out has died once; several enemies touching
    // it in the same physics step must not end the battle several times.
    if (gameObject->IsDestroying()) return;
    HP.AddNum(-dmg);
    if (HP.IsZeroOrUnder()) {
        Dead.Invoke();
        engine::Destroy(gameObject);
    }
}

bool Unit::HearsContactWith(const engine::GameObject& other) const { return other.tag == "Enemy"; }

void Unit::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !HearsContactWith(*collision.collider->gameObject)) return;
    // Whatever carries the tag is an enemy, and an enemy is a unit.
    if (auto* enemy = collision.collider->gameObject->GetComponent<Unit>()) BeAttacked(enemy->ATT);
}

}  // namespace game
