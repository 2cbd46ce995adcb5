// The controller's side of the fighting: launching projectiles, placing the
// pooled muzzle flashes, hit sparks and explosions, and the rest of what the
// actors ask of their battle.

#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/battle/actors/ActorEffects.h"
#include "game/battle/actors/ExplosionTypes.h"
#include "game/battle/actors/Missile.h"
#include "game/core/Consts.h"
#include "game/core/ObjectPooler.h"
#include "game/ui/LogLabel.h"

namespace game {

namespace {

// Cards live on the canvas; projectiles and effects in the world.
engine::Vec3 WorldPointOf(const engine::Transform& tf) {
    // A canvas card's position is already in screen units, so the camera can convert it directly.
    // With no main camera the point is returned unconverted.
    const engine::Vec3 screen = tf.Position();
    if (const engine::Camera* camera = engine::Camera::Main()) return camera->ScreenToWorldPoint(screen);
    return screen;
}

}  // namespace

// Launches one projectile from the card at `tf` towards `target`. The template is picked by hero
// kind, and the copy gets its battle, speed, attack and target before it is moved to the card's
// world position. Without a template, or without a Missile on the copy, it logs an error and
// nothing is launched.
void Title::Throw(engine::Transform& tf, int index, engine::Transform& target) {
    const HeroKind kind(index);
    // Common kinds share one template; any other kind loads its own by path at each throw.
    const engine::Template* original =
        kind.IsCommon() ? MissileTemplate : engine::Resources::LoadTemplate(kind.ProjectilePath());
    if (!original) {
        // The laser hero never throws; any other index without a projectile
        // is a missing asset, worth a line rather than a crash.
        engine::Log::Error("no projectile for hero index {0}", index);
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*original, Missiles ? &Missiles->transform : nullptr);
    auto* missile = copy->GetComponent<Missile>();
    if (!missile) {
        engine::Log::Error("projectile of hero index {0} has no Missile", index);
        // The copy is already in the scene by now, so it has to be destroyed or it would stay
        // there with nothing driving it.
        engine::Destroy(copy);
        return;
    }
    missile->TitleScript = this;
    // Other kinds keep the speed their template came with.
    if (kind.HasFastProjectile()) missile->Speed = HeroKind::FastProjectileSpeed;

    // The attack is read at the hero's level at the moment of the throw.
    missile->ATT = HeroAttack(kind);
    missile->SetTarget(target);

    if (kind.IsCommon()) {
        copy->transform.localRotation = static_cast<float>(engine::Random::Range(0, 360));
    } else if (kind.HasFastProjectile()) {
        // A draw of 0 leaves the projectile unturned; any other draw turns it half way round.
        copy->transform.localRotation = engine::Random::Range(0, 2) == 0 ? 0.0f : 180.0f;
    }

    engine::Vec3 p = WorldPointOf(tf);
    // The converted point carries a depth from the camera, so it is flattened onto the z = 0
    // plane.
    p.z = 0.0f;
    copy->transform.SetPosition(p);
    missile->Target = target.gameObject;
}

int Title::HeroAttack(HeroKind kind) { return kind.AttackAt(kind.Level()); }

// Appends without looking for duplicates: an enemy added twice is listed twice.
void Title::AddLivingEnemy(engine::GameObject& enemy) { EnemyList.emplace_back(&enemy); }

void Title::AddLogLine(std::string_view line) {
    if (engine::Text* log = LblLog.Get()) AppendToLogLabel(*log, line);
}

// The offsets are added after the conversion, so they are world units: a card at world (1.5, -2)
// with offsets (0.2, 0.5) puts the flash at (1.7, -1.5, 0).
void Title::AddMuzzleEffect(engine::Transform& tf, float angle, float offsetX, float offsetY) {
    ObjectPooler* pool = Pool.Get();
    engine::GameObject* flash = pool && MuzzleEffect ? pool->GetPooledObject(MuzzleEffect, tf, 1.0f) : nullptr;
    if (!flash) return;
    const engine::Vec3 p = WorldPointOf(tf);
    flash->transform.SetPosition({p.x + offsetX, p.y + offsetY, 0.0f});
    // Scale and rotation are set on every use, since a pooled object may still hold those of its
    // last one.
    flash->transform.localScale = {0.3f, 0.3f, 0.3f};
    flash->transform.localRotation = angle;
}

const engine::Template* Title::ExplosionTemplate(ExplosionTypes type) const {
    switch (type) {
        case ExplosionTypes::FireBall: return FireBallExplosion;
        case ExplosionTypes::Particle: return ParticleExplosion;
        case ExplosionTypes::Rocket: return RocketExplosion;
        case ExplosionTypes::Ground: return GroundExplosion;
    }
    // Reached only by a value outside the four cases; AddExplosion treats it like an unset
    // template and returns null.
    return nullptr;
}

engine::GameObject* Title::AddExplosion(engine::Transform& tf, ExplosionTypes type) {
    const engine::Template* original = ExplosionTemplate(type);
    ObjectPooler* pool = Pool.Get();
    engine::GameObject* obj = pool && original ? pool->GetPooledObject(original, tf, 1.0f) : nullptr;
    if (!obj) return nullptr;
    obj->transform.localScale = {0.3f, 0.3f, 0.3f};
    if (auto* particles = obj->GetComponent<engine::ParticleSystem>()) particles->Play();
    ActorEffects::PlayOwnSound(*obj);
    // Unlike the muzzle flash, the position is copied without conversion, so `tf` must already be
    // in world space.
    obj->transform.SetPosition(tf.Position());
    return obj;
}

void Title::AddHitEffect(engine::Transform& tf) {
    ObjectPooler* pool = Pool.Get();
    engine::GameObject* obj = pool && HitEffect ? pool->GetPooledObject(HitEffect, tf, 2.0f) : nullptr;
    if (!obj) return;
    obj->transform.SetRotation(static_cast<float>(engine::Random::Range(0, 360)));
    ActorEffects::PlayPop(*obj);
    const engine::Vec3 p = tf.Position();
    // In front of every enemy, whatever the depth of the hit.
    obj->transform.SetPosition({p.x, p.y, -10.0f});
    // The setting counts as on until it is stored, and it holds back only this sound: the spark
    // itself appears either way.
    if (engine::Prefs::GetBool(Consts::Key_ZombieHitOn, true)) ActorEffects::PlayOwnSound(*obj);
}

}  // namespace game
