#pragma once

namespace game {

// An enemy's kind. As an index it picks the enemy template; templates exist
// for the first three kinds only, and the wave generator makes no others.
enum class EnemyTypes : int {
    Normal = 0,
    Boss = 1,
    GoldTeeth = 2,
    Fast = 3,
    Spawner = 4,
    Splitter = 5,
};

}  // namespace game
