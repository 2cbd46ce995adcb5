#pragma once

#include "engine/core/Vec2.h"
#include "game/scenes/BattleTemplates.h"

#include <vector>

namespace bench {

// Where the bodies of a benchmark battle start, shared by the game benchmarks
// and the bare physics world so both simulate the same field, on the battle
// screen's own geometry.
//
// Enemies stand on a grid a little wider than a zombie's body, at least ten
// across, centred above the defended girl and starting four units above her,
// so they walk for a few seconds before they touch her; larger battles grow
// the grid square, so the crowd is equally dense at every size.
// Projectiles (200 for every 128 enemies, as in a late battle) are each
// thrown from a card's place on the board under the girl at one enemy, and
// start spread along their flights, as the heroes' steady throwing leaves
// them; a projectile thrown later starts on the board.
// The board grows with the battle too: one board's worth of throwing spots
// (8 x 5 cards) for every 200 projectiles, boards tiled side by side under
// the field and then further down. With a single board, the 15,000
// projectiles of a 10,000-enemy battle would be re-thrown from the same 40
// spots, hundreds stacked on each, and every moved projectile would meet all
// the others on its spot in the broad phase: a cost growing with the square
// of the count that says nothing about the game's code.
class BattleLayout {
public:
    BattleLayout() = delete;

    using Templates = game::BattleTemplates;
    static constexpr float S = Templates::ActorScale;

    // Bodies as the templates make them: local radius times the scale.
    static constexpr float EnemyRadius = 0.15f * 0.6f * S;
    static constexpr float MissileRadius = 0.25f * 0.6f * S;
    static constexpr float GirlRadius = 0.25f * 0.8f * S;
    static constexpr float MissileSpeed = 6.0f * S;
    static constexpr float EnemySpeed = 0.3f;
    static constexpr float GirlX = Templates::GirlPosition.x;
    static constexpr float GirlY = Templates::GirlPosition.y;

    static constexpr float Spacing = 2.0f * EnemyRadius + 0.1f;
    static constexpr float FirstRowY = GirlY + 4.0f;

    // One board as the battle screen lays it out: 8 columns and 5 rows of
    // 86-canvas-unit cards, its top row's centre 53 canvas units under the
    // screen's middle.
    static constexpr int BoardColumns = 8;
    static constexpr int BoardRows = 5;
    static constexpr float WorldPerCanvasUnit = Templates::CameraOrthographicSize / 640.0f;
    static constexpr float BoardCell = 86.0f * WorldPerCanvasUnit;
    static constexpr float BoardTopY = -53.0f * WorldPerCanvasUnit;
    static constexpr int MissilesPerBoard = 200;

    // How the crowd stands.
    //  Grid: the square grid above, at least ten across.
    //  Even: shoulder to shoulder (each zombie touching its neighbours from
    //    the start) and an odd number across. The wave's rows repeat
    //    every 128 enemies (one boss, one gold-teeth zombie among them), so
    //    with an even number across the large bosses line up in one column
    //    at some sizes (all eight of a 1000-enemy battle in its first), and
    //    the crowd touches itself a tenth as often as at the sizes around
    //    it; across an odd number they spread over the field at every size,
    //    and each size has the same share of touching pairs.
    //  Pressed: Even, its first row just above the girl, so the crowd
    //    reaches her at once and is pushed together against her (one
    //    touching mass, as a wave that got through is).
    enum class Crowd { Grid, Even, Pressed };

    static int MissileCount(int enemies);
    static int Boards(int enemies);
    static std::vector<engine::Vec2> EnemyPositions(int enemies, Crowd crowd = Crowd::Grid);
    // The squared distance from the girl at which an enemy of this battle
    // counts as out of sight: the game's 20 units while the field fits in
    // them, else enough for its farthest enemy, so a large battle fights
    // with every enemy instead of sending most of them back without a body.
    static float SightSquared(int enemies, Crowd crowd = Crowd::Grid);
    // A sight reaching well past the field at every size (the farthest
    // enemy's distance and a half), for comparing battles of different sizes
    // under one rule.
    static float SightCoveringField(int enemies, Crowd crowd = Crowd::Grid);
    // Where projectile i is thrown from: a card's place on one of the boards.
    static engine::Vec2 MissileStart(int i, int enemies);
    // Where projectile i is at the start: part of the way from its throw to
    // its enemy.
    static engine::Vec2 MissileInFlight(int i, const std::vector<engine::Vec2>& enemyPositions);
    // The enemy projectile i is thrown at.
    static int MissileTarget(int i, int enemies) { return enemies > 0 ? (i * 7) % enemies : 0; }
};

}  // namespace bench
