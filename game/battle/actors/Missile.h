#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/core/Routine.h"
#include "game/battle/actors/ExplosionTypes.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class Battle;

// A thrown projectile. It flies to where its target was when aimed (or, with
// Follow, to where the target is), hurts the first enemy its trigger touches
// and is removed, at once or after RemoveDelay; an explosive one hurts
// nobody itself and leaves an explosion carrying its attack instead. Once
// removal is decided it stays where it is and ignores everything.
class Missile : public engine::Behaviour {
public:
    // Squared distance under which the missile counts as arrived.
    static constexpr float ArrivalSqrDistance = 9.9999994e-11f;

    bool Rotate = false;
    // Degrees per frame; drawn anew around this value when the missile starts.
    float RotateSpeed = 1.0f;
    int ATT = 1;
    engine::Handle<engine::GameObject> Target;
    // World units per second of game time.
    float Speed = 1.0f;
    bool Follow = false;
    float RemoveDelay = 0.0f;
    bool Explosive = false;
    ExplosionTypes ExplosionType = ExplosionTypes::FireBall;
    // The battle it flies in; set by the throw that makes it.
    engine::Handle<Battle> TitleScript;

    void SetTarget(engine::Transform& target);
    void HitTheTarget(engine::Transform& tf);
    void RemoveMissile();
    engine::Routine DelayAndDestroy();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    engine::Vec3 TargetPos() const { return _targetPos; }
    bool IsDestroyReserved() const { return _destroyReserved; }

private:
    engine::Vec3 _targetPos{};
    bool _destroyReserved = false;
    // Where a followed target was last seen, for an explosive missile whose
    // target vanished on the way.
    engine::Vec3 _lastSeenPos{};
};

}  // namespace game
