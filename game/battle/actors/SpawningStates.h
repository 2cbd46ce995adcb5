#pragma once

namespace game {

// A spawning enemy's phase. Every enemy of the game stays Idle.
enum class SpawningStates : int {
    Idle = 0,
    Aim = 1,
    Spawning = 2,
};

}  // namespace game
