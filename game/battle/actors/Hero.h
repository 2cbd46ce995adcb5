#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "game/battle/actors/Unit.h"
#include "game/core/HeroKind.h"

#include <vector>

namespace game {

class Battle;

// The fighting side of a card: every AttackInterval seconds (give or take
// 10 %) it throws at the closest enemy within Range. The laser hero turns its
// "laser" child towards the closest enemy every frame and hits directly
// instead of throwing, with the attack its card got when it was summoned; a
// thrown projectile carries the attack of the level at the moment of the
// throw.
class Hero : public Unit {
public:
    static constexpr int LaserIndex = HeroKind::LaserIndex;

    // The hero index of the card: the one place it is kept.
    int Index = 0;
    float AttackInterval = 1.0f;
    // Compared with the squared distance: 10 reaches about 3.162 world units.
    float Range = 10.0f;
    // The battle it fights in; set when its card is summoned.
    engine::Handle<Battle> TitleScript;

    HeroKind Kind() const { return HeroKind(Index); }

    void Update() override;

    // The closest entry of `enemies` to `from` whose squared distance is
    // strictly below the reach (Range, or no limit with infinityRange); the
    // earlier entry wins a tie. A destroyed entry makes the battle clean
    // the list, and the search gives up for this time.
    engine::GameObject* GetClosestEnemy(const std::vector<engine::Handle<engine::GameObject>>& enemies,
                                        engine::Vec3 from, bool infinityRange);

    // The hero's place as a world point (cards sit on the canvas).
    engine::Vec3 WorldPoint() const;

    float AttackerTimer() const { return _attackerTimer; }
    void SetAttackerTimer(float seconds) { _attackerTimer = seconds; }

private:
    void Attack(Battle& battle);
    void AimLaser(Battle& battle);

    float _attackerTimer = 1.0f;
};

}  // namespace game
