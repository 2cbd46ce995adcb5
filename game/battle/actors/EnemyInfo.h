#pragma once

#include "game/battle/actors/EnemyTypes.h"
#include "game/battle/actors/MoveTypes.h"

namespace game {

// One row of a wave: what kind of enemy to make and with which numbers.
class EnemyInfo {
public:
    EnemyInfo() = default;
    // Leaves MoveType at FollowTarget.
    EnemyInfo(EnemyTypes et, int hp, int att, float speed);

    MoveTypes MoveType = MoveTypes::FollowTarget;
    EnemyTypes EnemyType = EnemyTypes::Normal;
    int HP = 0;
    int ATT = 10;
    float Speed = 0.0f;

    bool operator==(const EnemyInfo&) const = default;
};

}  // namespace game
