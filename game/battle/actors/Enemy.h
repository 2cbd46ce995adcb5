#pragma once

#include "engine/core/Handle.h"
#include "game/battle/actors/EnemyInfo.h"
#include "game/battle/actors/EnemyTypes.h"
#include "game/battle/actors/MoveTypes.h"
#include "game/battle/actors/Unit.h"

namespace engine {
class Collision2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Battle;

// A unit that walks straight at its target and hurts it on contact, on every
// physics step the contact lasts. Hits knock it back for a few frames and
// tint it red for a moment; the hit that takes it to zero reports the kill
// to its battle and removes it.
class Enemy : public Unit {
public:
    static constexpr int KnockBackFrames = 4;
    static constexpr float KnockBackFactor = -3.0f;
    static constexpr float HitFlashSeconds = 0.1f;
    // Speed of an enemy that strayed out of sight, on its way back.
    static constexpr float ReturnSpeed = 2.0f;

    int RewardGold = 5;
    MoveTypes MoveType = MoveTypes::BounceWall;
    EnemyTypes EnemyType = EnemyTypes::Normal;
    float Speed = 1.0f;
    engine::Handle<Unit> Target;
    // The battle it walks in; set by the spawner that makes it.
    engine::Handle<Battle> TitleScript;

    // Takes the row's numbers; a new enemy's HP becomes its row's HP.
    void Init(const EnemyInfo& info);

    void BeAttacked(int dmg) override;
    void HandleCollision(const engine::Collision2D& collision);
    void DoMoveHandler(float dt);
    void CheckHitMat(float dt);
    void SetMaterial(bool isNormal);

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    // Only what HandleCollision acts on: the crowd's bumps into each other
    // need no event.
    bool HearsContactWith(const engine::GameObject& other) const override;

    int KnockBack() const { return _knockBack; }
    int KnockBackLimit() const { return _knockBackLimit; }
    float HitMatTime() const { return _hitMatTimeChecker; }
    // Squared distance from the target beyond which the enemy is out of
    // sight; a field larger than the screen (a benchmark's) widens it.
    void SetDistanceMax(float squared) { _distanceMax = squared; }

private:
    // Its own body and picture, looked up once at Start: Update moves the
    // body every frame. Before Start (and for an enemy without them) they
    // are looked up when needed.
    engine::Rigidbody2D* Body();
    engine::SpriteRenderer* Picture();
    engine::Handle<engine::Rigidbody2D> _body;
    engine::Handle<engine::SpriteRenderer> _picture;
    bool _partsKnown = false;

    // Sets the body's velocity, or moves the object itself when it has none.
    void SetVelocity(float vx, float vy, float dt);

    int _knockBackLimit = 10;
    int _knockBack = 0;
    // Squared: 400 is 20 world units.
    float _distanceMax = 400.0f;
    bool _outOfSight = false;
    float _hitMatTimeChecker = 0.0f;
};

}  // namespace game
