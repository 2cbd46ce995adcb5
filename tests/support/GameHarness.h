#pragma once

#include "engine/clock/FakeClock.h"
#include "engine/core/Log.h"
#include "engine/core/Vec2.h"
#include "engine/runtime/Runtime.h"
#include "engine/script/ScriptRunner.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class PrefStore;
}

namespace testsupport {

// Boots a scene headless the way the program does, on a temporary store, a
// seeded generator and a fake wall clock, and plays it as a player would.
class GameHarness {
public:
    struct Options {
        std::string scene{};  // empty: the game's default scene
        uint32_t seed = 1;
        // A real sound device (whatever SDL_AUDIODRIVER names) instead of silence.
        bool sound = false;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    void Step(int frames = 1);
    // Runs frames until this much game time has passed.
    void StepSeconds(double gameSeconds);
    // Ends the run (committing the store, as a closed game does) and boots
    // the scene again on the same data folder and clock.
    void Restart();

    // Script actions; a failure is reported as a test failure and returns false.
    bool Run(std::string_view scriptText);
    bool Click(const std::string& path);
    void Drag(engine::Vec2 from, engine::Vec2 to);
    void PressBack();

    // Objects by path under the canvas; nullptr when absent.
    engine::GameObject* Find(const std::string& path) const;
    bool IsActive(const std::string& path) const;
    // The text of the label at the path (empty and a test failure when none).
    std::string Label(const std::string& path) const;

    engine::PrefStore& Store();
    engine::FakeClock& Clock() { return _clock; }
    engine::LogCapture& Logs() { return *_logs; }
    engine::Runtime& GetRuntime() { return *_runtime; }
    const std::filesystem::path& DataDir() const { return _dir.Path(); }

private:
    void Frame();
    void Boot();
    engine::ScriptRunner::Hooks Hooks();

    Options _options;
    TempDir _dir;
    engine::FakeClock _clock;
    std::unique_ptr<engine::LogCapture> _logs;
    std::unique_ptr<engine::Runtime> _runtime;
};

}  // namespace testsupport
