#pragma once

#include "engine/core/Vec2.h"

#include <vector>

namespace bench {

// Where the bodies of a benchmark battle start, shared by the game benchmarks
// and the bare physics world so both simulate the same field.
//
// Enemies stand on a grid 0.6 units apart (a little more than a zombie's
// width), at least ten across, centred above the defended girl and starting
// just inside the heroes' reach; larger battles grow the grid square, so the
// crowd is equally dense at every size. Projectiles (200 for every 128
// enemies, as in a late battle) are each thrown from the board under the
// girl at one enemy, and start spread along their flights, as the heroes'
// steady throwing leaves them; a projectile thrown later starts on the board.
// The board grows with the battle too: one board's worth of throwing spots
// (8 x 5) for every 200 projectiles, boards tiled side by side under the
// field and then further down. With a single board, the 15,000 projectiles
// of a 10,000-enemy battle would be re-thrown from the same 40 spots,
// hundreds stacked on each, and every moved projectile would meet all the
// others on its spot in the broad phase: a cost growing with the square of
// the count that says nothing about the game's code.
class BattleLayout {
public:
    BattleLayout() = delete;

    static constexpr float Spacing = 0.6f;
    static constexpr float FirstRowY = 2.0f;
    static constexpr float EnemySpeed = 0.3f;
    static constexpr float EnemyRadius = 0.24f;  // 0.4 at 0.6 scale
    static constexpr float MissileRadius = 0.15f;
    static constexpr float MissileSpeed = 6.0f;
    static constexpr float GirlRadius = 0.32f;  // 0.4 at 0.8 scale
    static constexpr float GirlX = 0.0f;
    static constexpr float GirlY = 0.9f;

    // One board: 8 columns and 5 rows of throwing spots.
    static constexpr int BoardColumns = 8;
    static constexpr int BoardRows = 5;
    static constexpr float BoardCellWidth = 0.85f;
    static constexpr float BoardCellHeight = 0.75f;
    static constexpr int MissilesPerBoard = 200;

    static int MissileCount(int enemies);
    static int Boards(int enemies);
    static std::vector<engine::Vec2> EnemyPositions(int enemies);
    // Where projectile i is thrown from: on the boards; the first (the only
    // one up to 128 enemies) spans world y -3.8 to -0.4.
    static engine::Vec2 MissileStart(int i, int enemies);
    // Where projectile i is at the start: part of the way from its throw to
    // its enemy.
    static engine::Vec2 MissileInFlight(int i, const std::vector<engine::Vec2>& enemyPositions);
    // The enemy projectile i is thrown at.
    static int MissileTarget(int i, int enemies) { return enemies > 0 ? (i * 7) % enemies : 0; }
};

}  // namespace bench
