// Start-up as the player meets it: the real program, from process start
// until it has run its first frame and exited, headless and with one frame
// rendered offscreen (which also writes that frame out as a PNG).

#include "support/TempDir.h"
#include "LateBattle.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program to its end; false when it could not start or failed.
bool RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Startup(benchmark::State& state, bool render, bool late = false) {
    testsupport::TempDir dir("townguard-bench");
    if (late) {
        // A player deep into the game: the store a late battle leaves, with
        // its stage, unlocks and a board of 45 cards.
        bench::LateBattle::Options options;
        options.placeWave = false;
        options.dataDir = dir.Path() / "data";
        std::string why;
        if (!bench::LateBattle::Create(options, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    std::vector<std::string> args{TOWNGUARD_BINARY, "--headless", "--frames", "1", "--seed", "1",
                                  "--data-dir", (dir.Path() / "data").string()};
    if (render) {
        args.push_back("--screenshot");
        args.push_back((dir.Path() / "first.png").string());
    }
    // A returning player: the store already exists.
    if (!RunProgram(args)) {
        state.SkipWithError("the program failed to start or run");
        return;
    }
    for (auto _ : state) {
        if (!RunProgram(args)) {
            state.SkipWithError("the program failed to start or run");
            return;
        }
    }
}

void StartupHeadless(benchmark::State& state) { Startup(state, false); }
void StartupRender(benchmark::State& state) { Startup(state, true); }
void StartupHeadlessLate(benchmark::State& state) { Startup(state, false, true); }
void StartupRenderLate(benchmark::State& state) { Startup(state, true, true); }

}  // namespace

BENCHMARK(StartupHeadless)->Name("startup/headless")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(StartupRender)->Name("startup/render")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(StartupHeadlessLate)->Name("startup/headless_late")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(StartupRenderLate)->Name("startup/render_late")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
