#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;
class PrefStore;

// Everything the game runs on, put together in the one order that works: the
// log, the store, the engine and its subsystems. The program and the test
// harness both boot through it, so tests play the same game.
class Runtime {
public:
    struct Options {
        bool headless = true;
        // Where prefs.sqlite3 and the log file live.
        std::filesystem::path dataDir;
        std::optional<uint32_t> seed;
        // Empty: the system's Nanum fonts.
        std::filesystem::path fontDir;
        bool logToStderr = true;
        // Every log line on the terminal too, not only warnings and errors.
        bool verbose = false;
        // False: no townguard.log in the data folder (the browser build, whose
        // data folder is copied whole to the browser's storage on every save).
        bool logFile = true;
        // Opens the sound device even when headless (the test that listens
        // through SDL's file-writing driver).
        bool soundWhenHeadless = false;
    };

    // Returns nullptr and a one-line reason when the data folder is unusable.
    static std::unique_ptr<Runtime> Create(const Options& options, std::string& error);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& GetEngine();
    PrefStore& Store();
    bool Headless() const { return _options.headless; }

    // One frame: the fixed frame time when headless, the measured time of the
    // last frame with a window.
    void Frame();
    // Ends the game's objects and writes the last changes: false (the log
    // has the error) when they could not be saved. The destructor calls it
    // when nobody did.
    bool Close();
    // The window was closed.
    bool QuitRequested() const;
    // Renders the current scene offscreen to a PNG.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

private:
    struct Parts;
    explicit Runtime(Options options);

    Options _options;
    std::unique_ptr<Parts> _parts;
};

}  // namespace engine
