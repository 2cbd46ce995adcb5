#pragma once

#include "app/simulate/Hands.h"
#include "app/simulate/Player.h"
#include "app/simulate/ProgressBar.h"
#include "app/simulate/ProgressLog.h"
#include "app/simulate/Screen.h"
#include "app/simulate/StallDetector.h"
#include "engine/clock/FakeClock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace sim {

// Hours of play in seconds: boots the real "Title" scene headless through
// the same Runtime as the program, at the fixed 1/60 s frame, and lets the
// simulated player play it, while the report and the stall checks watch the
// screen. The device's wall clock is simulated too, starting at a fixed
// moment and moving with the frames, so timed boosts run down as they would
// and the same seed on the same store plays the same game, frame for frame.
class Simulator {
public:
    struct Options {
        double hours = 1.0;
        uint32_t seed = 1;
        Policy policy = Policy::Greedy;
        // Empty: a fresh store in a temporary folder, removed afterwards.
        std::filesystem::path dataDir{};
        bool progressBar = false;
        StallDetector::Limits limits{};
        // Runs after the checks of every second of play, with the game time;
        // the long-play tests plant their faults through it.
        std::function<void(double time)> eachSecond{};
    };

    // The simulated device clock's first moment (2026-09-21 14:13:20 UTC).
    static constexpr int64_t ClockStartUnixSeconds = 1'790'000'000;

    // nullptr and a one-line reason when the store cannot be used.
    static std::unique_ptr<Simulator> Create(Options options, std::string& error);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    void Run();

    const ProgressLog& Log() const { return _log; }
    const StallDetector& Stalls() const { return _stalls; }
    std::string Summary() const;
    double GameSeconds() const { return _time; }
    // Game seconds per wall second.
    double Speed() const { return _bar.Speed(_time); }
    int Purchases() const { return _player.Purchases(); }
    std::array<int, 3> PurchasesByKind() const { return _player.PurchasesByKind(); }
    int AdsClosed() const { return _player.AdsClosed(); }

private:
    explicit Simulator(Options options);
    void Step();
    void EverySecond();
    void EveryMinute();

    Options _options;
    std::filesystem::path _tempDir;
    engine::FakeClock _clock;
    std::unique_ptr<engine::Runtime> _runtime;
    Screen _screen;
    StallDetector _stalls;
    Hands _hands;
    Player _player;
    ProgressLog _log;
    ProgressBar _bar;

    double _time = 0.0;
    double _played = 0.0;
    double _nextSecond = 0.0;
    double _nextMinute = 0.0;
    int _minute = 0;
    int _gold = 0;
    int64_t _earned = 0;
    int64_t _spent = 0;
    int _gameOvers = 0;
    bool _gameOverUp = false;
    int _enemies = 0;
};

}  // namespace sim
