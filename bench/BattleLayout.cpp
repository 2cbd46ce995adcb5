#include "BattleLayout.h"

#include <algorithm>
#include <cmath>

namespace bench {

int BattleLayout::MissileCount(int enemies) { return (enemies * 200 + 64) / 128; }

std::vector<engine::Vec2> BattleLayout::EnemyPositions(int enemies) {
    const int columns = std::max(10, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enemies)))));
    std::vector<engine::Vec2> out;
    out.reserve(static_cast<size_t>(enemies));
    const float left = GirlX - Spacing * static_cast<float>(columns - 1) / 2.0f;
    for (int i = 0; i < enemies; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // Odd rows shifted by half a cell, as a crowd stands.
        const float shift = (row % 2) ? Spacing / 2.0f : 0.0f;
        out.push_back({left + Spacing * static_cast<float>(column) + shift, FirstRowY + Spacing * static_cast<float>(row)});
    }
    return out;
}

engine::Vec2 BattleLayout::MissileStart(int i) {
    // Spread over the board the way 45 cards fill it: 8 columns, 5 rows.
    const int column = i % 8;
    const int row = (i / 8) % 5;
    return {-3.0f + 0.85f * static_cast<float>(column), -3.6f + 0.75f * static_cast<float>(row)};
}

engine::Vec2 BattleLayout::MissileInFlight(int i, const std::vector<engine::Vec2>& enemyPositions) {
    const engine::Vec2 from = MissileStart(i);
    if (enemyPositions.empty()) return from;
    const engine::Vec2 to = enemyPositions[static_cast<size_t>(MissileTarget(i, static_cast<int>(enemyPositions.size())))];
    // Evenly spread fractions of the way (the golden ratio's steps), never
    // quite at the enemy.
    const double golden = 0.6180339887498949;
    const auto along = static_cast<float>(0.9 * std::fmod(static_cast<double>(i) * golden, 1.0));
    return {from.x + (to.x - from.x) * along, from.y + (to.y - from.y) * along};
}

}  // namespace bench
