#pragma once

#include "BenchDir.h"

#include "engine/core/Vec2.h"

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
    };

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

    int LivingEnemies() const;
    int MissilesInFlight() const;
    int Cards() const;
    bool GameOver() const;
    // The scene lacked the spawner or the projectile templates and the
    // benchmark wired them itself.
    bool CompletedScene() const { return _completed; }
    engine::Runtime& GetRuntime() { return *_runtime; }

private:
    LateBattle() = default;
    bool Build(const Options& options, std::string& why);
    void ThrowMissile(engine::Vec2 at, engine::GameObject& target);
    void ThrowFromBoard(int i);

    BenchDir _dir;
    std::unique_ptr<engine::Runtime> _runtime;
    game::Title* _title = nullptr;
    int _missileTarget = 0;
    // The battle's size, which decides the board's layout.
    int _enemies = 0;
    int _missileNumber = 0;
    bool _completed = false;
};

}  // namespace bench
