#pragma once

namespace game {

// How an enemy moves. Only FollowTarget has a movement; the others are kinds
// a row may name.
enum class MoveTypes : int {
    FollowTarget = 0,
    BounceWall = 1,
    StraightToTarget = 2,
    Scheduled = 3,
    Custom = 4,
};

}  // namespace game
