/*
 * Moves a projectile towards its aimed spot or its followed target until arrival or an enemy
 * contact ends the flight. SetTarget supplies the destination, so it has to run before the first
 * Update. Arrivals and hits meet in RemoveMissile, where _destroyReserved lets only the first one
 * count; an explosive missile then passes its attack on through DelayAndDestroy.
 */
#include "game/battle/actors/Missile.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/battle/Battle.h"
#include "game/battle/actors/Explosion.h"
#include "game/battle/actors/Unit.h"

namespace game {

void Missile::SetTarget(engine::Transform& target) {
    Target = target.gameObject;
    _targetPos = target.Position();
    _lastSeenPos = _targetPos;
}

void Missile::Start() {
    // Random spin direction, slightly more often forwards.
    RotateSpeed = engine::Random::Range(-RotateSpeed, RotateSpeed * 1.1f);
}

void Missile::Update() {
    const Battle* battle = TitleScript.Get();
    if ((battle && battle->IsPaused()) || _destroyReserved) return;

    engine::GameObject* target = Target.Get();
    if (Follow && !target && !Explosive) {
        engine::Destroy(gameObject);
        return;
    }

    if (Rotate) transform->localRotation += RotateSpeed;

    if (target) _lastSeenPos = target->transform.Position();
    const engine::Vec3 destination = Follow ? _lastSeenPos : _targetPos;
    const engine::Vec3 position = transform->Position();
    const engine::Vec3 toGo = destination - position;
    const float step = Speed * engine::Time::deltaTime;
    const float distance = toGo.Length();
    // Lands exactly on the destination when the step would reach it, which the tiny arrival
    // distance relies on. With a step of 0.1, a missile 0.25 away covers 40% of the gap, and one
    // 0.08 away lands.
    transform->SetPosition(distance <= step || distance == 0.0f ? destination : position + toGo * (step / distance));

    // Also in follow mode the arrival test is against the aimed-at spot.
    const engine::Vec3 moved = transform->Position();
    if ((moved - _targetPos).SqrLength() < ArrivalSqrDistance) {
        RemoveMissile();
    } else if (Follow && !target && (moved - destination).SqrLength() < ArrivalSqrDistance) {
        // An explosive one whose target vanished would otherwise hover
        // where the target was last seen for ever; it goes off there.
        RemoveMissile();
    }
}

void Missile::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject->tag != "Enemy") return;
    if (Explosive) {
        RemoveMissile();
    } else {
        HitTheTarget(other.gameObject->transform);
    }
}

void Missile::HitTheTarget(engine::Transform& tf) {
    // During RemoveDelay the trigger can still touch enemies; this keeps a later touch from
    // dealing damage again.
    if (_destroyReserved) return;
    if (auto* unit = tf.gameObject->GetComponent<Unit>()) unit->BeAttacked(ATT);
    if (Battle* battle = TitleScript.Get()) battle->AddHitEffect(*transform);
    RemoveMissile();
}

void Missile::RemoveMissile() {
    if (_destroyReserved) return;
    _destroyReserved = true;
    // Explosive missiles take the coroutine even with no delay, because the explosion is created
    // there.
    if (RemoveDelay > 0.0f || Explosive) {
        StartCoroutine(DelayAndDestroy());
    } else {
        engine::Destroy(gameObject);
    }
}

engine::Routine Missile::DelayAndDestroy() {
    co_await engine::WaitForSeconds{RemoveDelay};
    if (Explosive) {
        if (Battle* battle = TitleScript.Get()) {
            if (engine::GameObject* obj = battle->AddExplosion(*transform, ExplosionType)) {
                if (auto* explosion = obj->GetComponent<Explosion>()) explosion->ATT = ATT;
            }
        }
    }
    // Destroyed last, since the explosion is placed by this object's transform.
    engine::Destroy(gameObject);
}

}  // namespace game
