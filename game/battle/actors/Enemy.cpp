#include "game/battle/actors/Enemy.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/Battle.h"
#include "game/core/Consts.h"
#include "game/ui/Palette.h"

namespace game {

void Enemy::Init(const EnemyInfo& info) {
    HPMax = info.HP;
    ATT = info.ATT;
    MoveType = info.MoveType;
    EnemyType = info.EnemyType;
    HP.AddNum(HPMax);
    Speed = info.Speed;
}

engine::Rigidbody2D* Enemy::Body() {
    return _partsKnown ? _body.Get() : gameObject->GetComponent<engine::Rigidbody2D>();
}

engine::SpriteRenderer* Enemy::Picture() {
    return _partsKnown ? _picture.Get() : gameObject->GetComponent<engine::SpriteRenderer>();
}

void Enemy::Start() {
    _body = gameObject->GetComponent<engine::Rigidbody2D>();
    _picture = gameObject->GetComponent<engine::SpriteRenderer>();
    _partsKnown = true;
    const bool special = EnemyType == EnemyTypes::Boss || EnemyType == EnemyTypes::GoldTeeth;
    if (!special || !engine::Prefs::GetBool(Consts::Key_SoundOn, true)) return;
    if (auto* source = gameObject->GetComponent<engine::AudioSource>()) source->Play();
}

void Enemy::Update() {
    const Battle* battle = TitleScript.Get();
    if (battle && battle->IsPaused()) {
        if (auto* body = Body()) body->SetVelocity({0.0f, 0.0f});
        return;
    }
    const float dt = engine::Time::deltaTime;
    DoMoveHandler(dt);
    CheckHitMat(dt);
}

void Enemy::CheckHitMat(float dt) {
    if (_hitMatTimeChecker > 0.0f) {
        _hitMatTimeChecker -= dt;
        if (_hitMatTimeChecker <= 0.0f) SetMaterial(true);
    }
}

void Enemy::SetMaterial(bool isNormal) {
    if (auto* renderer = Picture()) {
        renderer->color = isNormal ? Palette::EnemyNormal : Palette::EnemyHurt;
    }
}

void Enemy::SetVelocity(float vx, float vy, float dt) {
    if (auto* body = Body()) {
        body->SetVelocity({vx, vy});
        return;
    }
    // Without a body (a test's bare enemy) nothing moves it but this step,
    // so it walks by its transform at the same velocity.
    engine::Vec3 p = transform->Position();
    p.x += vx * dt;
    p.y += vy * dt;
    transform->SetPosition(p);
}

void Enemy::DoMoveHandler(float dt) {
    Unit* target = Target.Get();
    if (!target) return;

    const engine::Vec3 targetPos = target->transform->Position();
    const engine::Vec3 own = transform->Position();
    const bool outOfSight = (targetPos - own).SqrLength() > _distanceMax;
    if (outOfSight && !_outOfSight) {
        // It keeps its body: without one nothing could hit it and it could
        // never touch the girl, and its wave would never end. It heads
        // straight back instead, and walks and is knocked back as any other
        // once it is within sight again.
        Speed = ReturnSpeed;
        MoveType = MoveTypes::FollowTarget;
        engine::Log::Info("out of sight");
    }
    // Once per stray: the line must not repeat every frame of the way back.
    _outOfSight = outOfSight;

    if (MoveType != MoveTypes::FollowTarget) return;
    // In the plane: a depth difference must not slow the walk down.
    const engine::Vec2 dir = (targetPos - own).XY().Normalized();
    if (_knockBack <= 0) {
        SetVelocity(Speed * dir.x, Speed * dir.y, dt);
    } else {
        SetVelocity(KnockBackFactor * Speed * dir.x, KnockBackFactor * Speed * dir.y, dt);
        --_knockBack;
    }
}

bool Enemy::HearsContactWith(const engine::GameObject& other) const { return other.tag.find("alli") != std::string::npos; }

void Enemy::HandleCollision(const engine::Collision2D& collision) {
    if (!collision.gameObject || !HearsContactWith(*collision.gameObject)) return;
    if (Unit* target = Target.Get()) target->BeAttacked(ATT);
}

void Enemy::OnCollisionEnter2D(const engine::Collision2D& collision) { HandleCollision(collision); }

void Enemy::OnCollisionStay2D(const engine::Collision2D& collision) { HandleCollision(collision); }

void Enemy::BeAttacked(int dmg) {
    // Killed once: a second hit in the same frame must not pay the kill again.
    if (gameObject->IsDestroying()) return;
    HP.AddNum(-dmg);
    --_knockBackLimit;
    if (_knockBackLimit > 0) _knockBack = KnockBackFrames;
    _hitMatTimeChecker = HitFlashSeconds;
    SetMaterial(false);
    if (HP.IsZeroOrUnder()) {
        if (Battle* battle = TitleScript.Get()) battle->OnEnemyKilled(*this);
        engine::Destroy(gameObject);
    }
}

}  // namespace game
