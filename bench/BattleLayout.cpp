#include "BattleLayout.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

// The rounded-up square root keeps the grid about square: 128 enemies give 12 columns, 50 give the
// minimum of 10.
int EnemyColumns(int enemies) { return std::max(10, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enemies))))); }

int EnemyColumns(int enemies, BattleLayout::Crowd crowd) {
    const int columns = EnemyColumns(enemies);
    return crowd == BattleLayout::Crowd::Grid ? columns : columns | 1;
}

float Farthest(int enemies, BattleLayout::Crowd crowd) {
    float farthest = 0.0f;
    for (const engine::Vec2 p : BattleLayout::EnemyPositions(enemies, crowd)) {
        const float dx = p.x - BattleLayout::GirlX;
        const float dy = p.y - BattleLayout::GirlY;
        farthest = std::max(farthest, dx * dx + dy * dy);
    }
    return farthest;
}

}  // namespace

// Adding half the divisor rounds to nearest: 128 enemies give 200, one gives 264 / 128 = 2.
int BattleLayout::MissileCount(int enemies) { return (enemies * 200 + 64) / 128; }

// Rounds up, so 201 projectiles need two boards. The minimum of one keeps the modulo in
// MissileStart off zero when there are no enemies.
int BattleLayout::Boards(int enemies) { return std::max(1, (MissileCount(enemies) + MissilesPerBoard - 1) / MissilesPerBoard); }

float BattleLayout::SightSquared(int enemies, Crowd crowd) {
    constexpr float gameSight = 400.0f;
    const float farthest = Farthest(enemies, crowd);
    return farthest < gameSight ? gameSight : farthest * 1.2f;
}

float BattleLayout::SightCoveringField(int enemies, Crowd crowd) { return Farthest(enemies, crowd) * 2.25f; }

std::vector<engine::Vec2> BattleLayout::EnemyPositions(int enemies, Crowd crowd) {
    const int columns = EnemyColumns(enemies, crowd);
    // The even crowds stand shoulder to shoulder (a hair closer than
    // touching), so every zombie touches its neighbours from the start and
    // the share of touching pairs is the layout's, at every size the same
    // but for the crowd's edge; the grid leaves a gap between them.
    const float spacing = crowd == Crowd::Grid ? Spacing : 2.0f * EnemyRadius * 0.98f;
    // Pressed: the first row a hair above touching the girl.
    const float firstRowY = crowd == Crowd::Pressed ? GirlY + GirlRadius + EnemyRadius + 0.02f : FirstRowY;
    std::vector<engine::Vec2> out;
    out.reserve(static_cast<size_t>(enemies));
    const float left = GirlX - spacing * static_cast<float>(columns - 1) / 2.0f;
    for (int i = 0; i < enemies; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // Odd rows shifted by half a cell, as a crowd stands.
        const float shift = (row % 2) ? spacing / 2.0f : 0.0f;
        out.push_back({left + spacing * static_cast<float>(column) + shift, firstRowY + spacing * static_cast<float>(row)});
    }
    return out;
}

engine::Vec2 BattleLayout::MissileStart(int i, int enemies) {
    // Spread over a board the way 45 cards fill it: 8 columns, 5 rows, so
    // about five projectiles share a spot however large the battle.
    constexpr int spotsPerBoard = BoardColumns * BoardRows;
    const int boards = Boards(enemies);
    // Spots are numbered board by board and row by row, and wrap once all are used. With three
    // boards (120 spots), i = 93 lands on board 2, column 5, row 1.
    const int spot = i % (spotsPerBoard * boards);
    const int board = spot / spotsPerBoard;
    const int column = spot % BoardColumns;
    const int row = (spot % spotsPerBoard) / BoardColumns;
    // Boards side by side as far as the field is wide, then further down.
    const float fieldWidth = Spacing * static_cast<float>(EnemyColumns(enemies));
    const float boardWidth = BoardCell * static_cast<float>(BoardColumns);
    const float boardHeight = BoardCell * static_cast<float>(BoardRows);
    // At least one, as it divides below; at most the number of boards, so a single row of them
    // stays centred.
    const int across = std::clamp(static_cast<int>(fieldWidth / boardWidth), 1, boards);
    // Centres a full row of boards on x = 0: three across stand at -1, 0 and 1 board widths.
    const float boardX = boardWidth * (static_cast<float>(board % across) - static_cast<float>(across - 1) / 2.0f);
    const float boardY = -boardHeight * static_cast<float>(board / across);
    const float left = boardX - BoardCell * static_cast<float>(BoardColumns - 1) / 2.0f;
    return {left + BoardCell * static_cast<float>(column), boardY + BoardTopY - BoardCell * static_cast<float>(row)};
}

engine::Vec2 BattleLayout::MissileInFlight(int i, const std::vector<engine::Vec2>& enemyPositions) {
    const engine::Vec2 from = MissileStart(i, static_cast<int>(enemyPositions.size()));
    if (enemyPositions.empty()) return from;
    const engine::Vec2 to = enemyPositions[static_cast<size_t>(MissileTarget(i, static_cast<int>(enemyPositions.size())))];
    // Evenly spread fractions of the way (the golden ratio's steps), never
    // quite at the enemy.
    const double golden = 0.6180339887498949;
    // The fraction stays below 0.9: i = 0 is still at its throwing spot, i = 1 is 0.56 of the way,
    // i = 2 is 0.21.
    const auto along = static_cast<float>(0.9 * std::fmod(static_cast<double>(i) * golden, 1.0));
    return {from.x + (to.x - from.x) * along, from.y + (to.y - from.y) * along};
}

}  // namespace bench
