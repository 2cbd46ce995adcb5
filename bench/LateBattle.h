#pragma once

#include "BattleLayout.h"
#include "support/TempDir.h"

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace game {
class Title;
}

namespace bench {

// A late battle in the real game, headless on a fresh store: the "Title"
// scene with 45 cards covering every hero index 0 to 14, auto play on, the
// stage-59 wave (its rows repeated for larger battles) standing on the
// field as BattleLayout places it, and projectiles in flight at them.
//
// The battle is the game's own; the set-up only skips the waiting: the
// tutorial is marked done, the population level allows 45 cards, the
// enemies stand where the spawner would have walked them, and the girl is
// given hit points enough to outlast the measurement, so every frame
// measured is a battle frame and never the game-over popup.
class LateBattle {
public:
    struct Options {
        int enemies = 128;
        // Every enemy stays in sight wherever it is pushed, at every size,
        // so battles of different sizes follow one rule.
        bool wholeFieldInSight = false;
        // Where the wave stands (see BattleLayout::Crowd).
        BattleLayout::Crowd crowd = BattleLayout::Crowd::Grid;
        // false: no wave is placed and no projectile thrown; the stage's
        // spawner and the cards play the battle by themselves, stage after
        // stage, as a player who leaves auto play on sees it.
        bool placeWave = true;
        // Where the store is kept; empty: a fresh folder that goes with the
        // battle.
        std::filesystem::path dataDir;
    };

    static Options Sized(int enemies) {
        Options options;
        options.enemies = enemies;
        return options;
    }

    // nullptr and a one-line reason when the game cannot set this up yet.
    static std::unique_ptr<LateBattle> Create(const Options& options, std::string& why);
    ~LateBattle();
    LateBattle(const LateBattle&) = delete;
    LateBattle& operator=(const LateBattle&) = delete;

    // One headless frame of the game.
    void Frame();
    // Throws new projectiles until the battle has its number in flight again
    // (those that hit are gone), as the heroes keep throwing.
    void TopUpMissiles();
    // Puts a fresh enemy of the same row on the starting place of each one
    // killed, as the spawner keeps the field filled in a long wave.
    void TopUpEnemies();
    // How often the benchmarks put the wave back (see BattleBench.cpp), in
    // frames.
    static constexpr int ResetWaveEvery = 60;
    // Every living enemy back on its starting place, at rest.
    void ResetWave();
    // A gold-teeth kill's reward popup pauses the battle until it closes;
    // the player takes the reward at once.
    void TakeRewards();
    // All three, so the load holds steady over a long measurement.
    void TopUp() {
        TakeRewards();
        TopUpEnemies();
        TopUpMissiles();
    }
    bool Paused() const;
    // Shape pairs Box2D has touching now, every kind.
    int TouchingPairs() const;
    // Enemies put in by TopUpEnemies so far.
    int64_t Respawned() const { return _respawned; }

    int LivingEnemies() const;
    // Living enemies whose centre lies inside the camera's view.
    int EnemiesOnScreen() const;
    int MissilesInFlight() const;
    int Cards() const;
    bool GameOver() const;
    engine::Runtime& GetRuntime() { return *_runtime; }

private:
    LateBattle() = default;
    bool Build(const Options& options, std::string& why);
    void ThrowMissile(engine::Vec2 at, engine::GameObject& target);
    void ThrowFromBoard(int i);
    bool SpawnEnemy(size_t slot, std::string& why);

    testsupport::TempDir _dir{"townguard-bench"};
    std::unique_ptr<engine::Runtime> _runtime;
    game::Title* _title = nullptr;
    int _missileTarget = 0;
    // The battle's size, which decides the board's layout.
    int _enemies = 0;
    int _missileNumber = 0;
    float _sight = 0.0f;
    BattleLayout::Crowd _crowd = BattleLayout::Crowd::Grid;
    int64_t _respawned = 0;
    // Each enemy's place at the start and the enemy standing for it now.
    std::vector<engine::Vec2> _places;
    std::vector<engine::Handle<engine::GameObject>> _slots;
};

}  // namespace bench
