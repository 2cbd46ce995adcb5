#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace game {

class BoardHost;
class ObjectPooler;
enum class ExplosionTypes : int;

// The battle's projectiles and effects: the throws, and the pooled muzzle
// flashes, hit sparks and explosions. A behaviour on the controller's
// object; the controller's battle methods pass the actors' calls on to it.
class BattleEffects final : public engine::Behaviour {
public:
    // The battle every projectile reports to, and the source of its attack.
    engine::Handle<BoardHost> Host;
    engine::Handle<ObjectPooler> Pool;
    const engine::Template* MissileTemplate = nullptr;
    engine::Handle<engine::GameObject> Missiles;
    const engine::Template* MuzzleEffect = nullptr;
    const engine::Template* HitEffect = nullptr;
    const engine::Template* GroundExplosion = nullptr;
    const engine::Template* FireBallExplosion = nullptr;
    const engine::Template* RocketExplosion = nullptr;
    const engine::Template* ParticleExplosion = nullptr;

    void Throw(engine::Transform& tf, int index, engine::Transform& target);
    void AddMuzzleEffect(engine::Transform& tf, float angle, float offsetX, float offsetY);
    void AddHitEffect(engine::Transform& tf);
    // The pooled explosion of `type` at `tf`; null when none could be had.
    engine::GameObject* AddExplosion(engine::Transform& tf, ExplosionTypes type);
    // The explosion template configured for `type`.
    const engine::Template* ExplosionTemplate(ExplosionTypes type) const;
};

}  // namespace game
