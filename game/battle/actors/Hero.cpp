#include "game/battle/actors/Hero.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/battle/Battle.h"
#include "game/battle/actors/ActorEffects.h"
#include "game/core/Consts.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

// The attack code turns radians into degrees with 3.14, not pi; the laser's
// aim and the muzzle flash keep that exact factor.
constexpr float DegreesPerRadian = 180.0f / 3.14f;

}  // namespace

engine::Vec3 Hero::WorldPoint() const {
    const engine::Vec3 screen = transform->Position();
    if (const engine::Camera* camera = engine::Camera::Main()) return camera->ScreenToWorldPoint(screen);
    return screen;
}

void Hero::Update() {
    Battle* battle = TitleScript.Get();
    if (!battle || battle->IsPaused()) return;

    _attackerTimer -= engine::Time::deltaTime;
    if (Kind().IsLaser()) AimLaser(*battle);
    if (_attackerTimer < 0.0f) Attack(*battle);
}

void Hero::AimLaser(Battle& battle) {
    const engine::Vec3 from = WorldPoint();
    engine::GameObject* closest = GetClosestEnemy(battle.LivingEnemies(), from, true);
    engine::GameObject* laser = gameObject->Find("laser");
    engine::GameObject* beam = laser ? laser->Find("beam") : nullptr;
    // No one to aim at: no beam into the void.
    if (beam) beam->SetActive(closest != nullptr);
    if (!closest || !laser) return;
    const engine::Vec3 to = closest->transform.Position();
    const float a = std::atan2(to.y - from.y, to.x - from.x);
    laser->transform.localRotation = a * DegreesPerRadian - 90.0f;
    if (!beam) return;

    // The beam runs from the card to the enemy: its length is their distance
    // on the screen, in the laser's own (scaled) units.
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Vec3 target = camera->WorldToScreenPoint(to);
    const engine::Vec3 start = laser->transform.Position();
    const float scale = std::abs(laser->transform.LossyScale().y);
    if (scale <= 1e-6f) return;
    const float length = (target - start).XY().Length() / scale;
    beam->transform.localPosition = {0.0f, length / 2, 0.0f};
    beam->transform.size = {beam->transform.size.x, length};
}

void Hero::Attack(Battle& battle) {
    // The timer restarts whether or not anything is in reach.
    _attackerTimer = AttackInterval * engine::Random::Range(0.9f, 1.1f);

    engine::Vec3 from = WorldPoint();
    from.z = 0.0f;
    engine::GameObject* target = GetClosestEnemy(battle.LivingEnemies(), from, false);
    if (!target) return;

    const HeroKind kind = Kind();
    if (kind.IsLaser()) {
        const engine::Vec3 to = target->transform.Position();
        const float a = std::atan2(to.y - from.y, to.x - from.x);
        battle.AddMuzzleEffect(*transform, a * DegreesPerRadian + 180.0f, 0.0f, 0.2f);
        if (auto* unit = target->GetComponent<Unit>()) unit->BeAttacked(ATT);
        battle.AddHitEffect(target->transform);
    } else {
        battle.Throw(*transform, Index, target->transform);
    }

    if (kind.ThrowSoundIgnoresWeakSwitch() || engine::Prefs::GetBool(Consts::Key_WeakThrowOn, true)) {
        ActorEffects::PlayOwnSound(*gameObject);
    }
}

engine::GameObject* Hero::GetClosestEnemy(const std::vector<engine::Handle<engine::GameObject>>& enemies,
                                          engine::Vec3 from, bool infinityRange) {
    float best = infinityRange ? std::numeric_limits<float>::infinity() : Range;
    engine::GameObject* closest = nullptr;
    for (const auto& entry : enemies) {
        engine::GameObject* enemy = entry.Get();
        if (!enemy) {
            // The list is cleaned (which may be `enemies` itself), so stop
            // walking it at once.
            if (Battle* battle = TitleScript.Get()) battle->FlushEnemyList();
            return nullptr;
        }
        const float d = (enemy->transform.Position() - from).SqrLength();
        if (d < best) {
            best = d;
            closest = enemy;
        }
    }
    return closest;
}

}  // namespace game
