// The full game frame of a late battle, its growth with the size of the
// battle, its heap allocations, and how fast the game plays headless.

#include "AllocCounter.h"
#include "LateBattle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int LateWaveEnemies = 128;
// The heroes keep the sky full; projectiles that hit and enemies that die
// are replaced this often (outside the timing), so the load stays near its
// mark over the whole measurement.
constexpr int TopUpEvery = 6;
// Hits knock the crowd back up the road faster than it walks, so left alone
// it is pushed together off the top of the screen and then drifts back over
// many seconds, and no two windows of a measurement would carry the same
// load. Every second the wave is put back where it stood, and every window
// sees the same second of a wave arriving under fire.
constexpr int ResetWaveEvery = bench::LateBattle::ResetWaveEvery;
constexpr int WarmUpFrames = 300;
constexpr int AllocWarmUpFrames = 3600;
// The measured frames are cut into this many windows of equal length; the
// slowest window's mean over the fastest's says how steady the load held.
constexpr int Windows = 5;

using WallClock = std::chrono::steady_clock;

std::unique_ptr<bench::LateBattle> MakeBattle(benchmark::State& state, bench::LateBattle::Options options) {
    std::string why;
    auto battle = bench::LateBattle::Create(options, why);
    if (!battle) state.SkipWithError(why.c_str());
    return battle;
}

void ReportBattle(benchmark::State& state, const bench::LateBattle& battle) {
    state.counters["enemies_left"] = battle.LivingEnemies();
    state.counters["missiles_in_flight"] = battle.MissilesInFlight();
    state.counters["cards"] = battle.Cards();
    state.counters["game_over"] = battle.GameOver() ? 1 : 0;
    state.counters["objects"] = static_cast<double>(engine::World::Current().Objects().size());
    state.counters["behaviours"] = static_cast<double>(engine::World::Current().BehaviourCount());
    state.counters["enemies_respawned"] = static_cast<double>(battle.Respawned());
}

// Top-ups and resets fall where the measured frames have them (after every
// TopUpEvery-th and ResetWaveEvery-th frame), so the warm-up ends with a
// reset and the window starts a wave's second afresh: a wave left to run
// on from the warm-up into the window would press closer and closer to
// the girl for two seconds, and the window's first second would carry
// another load than the rest.
void WarmUp(bench::LateBattle& battle, int frames) {
    for (int i = 1; i <= frames; ++i) {
        battle.Frame();
        if (i % TopUpEvery == 0) battle.TopUp();
        if (i % ResetWaveEvery == 0) battle.ResetWave();
    }
}

// Frames of a running battle; enemies and projectiles are kept topped up.
// Each frame is also timed on its own, for the spread of the windows.
// The touching pairs are counted before each top-up, outside the timing;
// their mean over the window is the load the window carried.
void RunFrames(benchmark::State& state, bench::LateBattle& battle) {
    std::vector<double> seconds;
    seconds.reserve(static_cast<size_t>(state.max_iterations));
    int64_t frame = 0;
    int64_t paused = 0;
    double touching = 0.0;
    int64_t counts = 0;
    for (auto _ : state) {
        paused += battle.Paused() ? 1 : 0;
        const auto start = WallClock::now();
        battle.Frame();
        seconds.push_back(std::chrono::duration<double>(WallClock::now() - start).count());
        if (++frame % TopUpEvery == 0) {
            state.PauseTiming();
            touching += battle.TouchingPairs();
            ++counts;
            battle.TopUp();
            if (frame % ResetWaveEvery == 0) battle.ResetWave();
            state.ResumeTiming();
        }
    }
    state.counters["frames_paused"] = static_cast<double>(paused);
    state.counters["touching_pairs"] = counts > 0 ? touching / static_cast<double>(counts) : 0.0;
    if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::Current()) {
        state.counters["box2d_bodies"] = static_cast<double>(physics->BodyCount());
        state.counters["box2d_pairs"] = static_cast<double>(physics->ContactCount());
    }
    const size_t per = seconds.size() / Windows;
    if (per == 0) return;
    double fastest = 0.0;
    double slowest = 0.0;
    for (int w = 0; w < Windows; ++w) {
        double sum = 0.0;
        for (size_t i = 0; i < per; ++i) sum += seconds[static_cast<size_t>(w) * per + i];
        const double mean = sum / static_cast<double>(per);
        if (std::getenv("TOWNGUARD_BENCH_WINDOWS")) {
            std::vector<double> part(seconds.begin() + static_cast<long>(w * per), seconds.begin() + static_cast<long>((w + 1) * per));
            std::sort(part.begin(), part.end());
            std::fprintf(stderr, "window %d: mean %.1f us, median %.1f, p90 %.1f, max %.1f\n", w, mean * 1e6, part[per / 2] * 1e6, part[per * 9 / 10] * 1e6, part.back() * 1e6);
        }
        fastest = w == 0 ? mean : std::min(fastest, mean);
        slowest = w == 0 ? mean : std::max(slowest, mean);
    }
    state.counters["window_spread"] = fastest > 0.0 ? slowest / fastest : 0.0;
    state.counters["window_fastest_us"] = fastest * 1e6;
    state.counters["window_slowest_us"] = slowest * 1e6;
}

void LateGameFrame(benchmark::State& state) {
    auto battle = MakeBattle(state, bench::LateBattle::Sized(LateWaveEnemies));
    if (!battle) return;
    WarmUp(*battle, WarmUpFrames);
    RunFrames(state, *battle);
    ReportBattle(state, *battle);
}

// Every size is measured over the same window after the same warm-up, with
// every enemy in sight, so sizes differ in nothing but their size: the
// stage's wave in rows (scaling/), the even crowd (BattleLayout::Crowd),
// whose share of touching pairs is the same at every size, and the crowd
// pressed against the girl; bare_crowd and bare_pressed are Box2D alone on
// the same fields.
void Sized(benchmark::State& state, bench::BattleLayout::Crowd crowd) {
    const int enemies = static_cast<int>(state.range(0));
    bench::LateBattle::Options options = bench::LateBattle::Sized(enemies);
    options.wholeFieldInSight = true;
    options.crowd = crowd;
    auto battle = MakeBattle(state, options);
    if (!battle) return;
    WarmUp(*battle, 60);
    RunFrames(state, *battle);
    ReportBattle(state, *battle);
    // The summary divides the frame time by this.
    state.counters["enemies"] = enemies;
    state.counters["touching_per_enemy"] = state.counters["touching_pairs"].value / enemies;
}
void Scaling(benchmark::State& state) { Sized(state, bench::BattleLayout::Crowd::Grid); }
void EvenCrowd(benchmark::State& state) { Sized(state, bench::BattleLayout::Crowd::Even); }
void PressedCrowd(benchmark::State& state) { Sized(state, bench::BattleLayout::Crowd::Pressed); }

// How the frame times of a steady late battle spread: the load of
// late_game_frame over 10,000 frames (under three minutes of play), each
// frame timed on its own, the top-ups between frames outside the timing.
//
// The battle is seeded and its frame time fixed, so a fresh battle plays the
// very same frames again. They are played OwnPasses times in all, and each
// frame keeps its least time of the passes: `own_max_us` is the slowest frame
// the game makes itself. A frame slow in one pass only was slowed from
// outside the game: on a shared machine (a virtual one above all) the
// processor is now and then taken away for a few hundred microseconds
// without the process being told, and `max_us` over one pass counts that
// too.
constexpr int OwnPasses = 3;

// One frame of a pass, timed, then the top-up that follows it.
double TimedFrame(bench::LateBattle& battle, int64_t& frame) {
    const auto start = WallClock::now();
    battle.Frame();
    const double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
    if (++frame % TopUpEvery == 0) {
        battle.TopUp();
        if (frame % ResetWaveEvery == 0) battle.ResetWave();
    }
    return seconds;
}

void FrameDistribution(benchmark::State& state) {
    auto battle = MakeBattle(state, bench::LateBattle::Sized(LateWaveEnemies));
    if (!battle) return;
    WarmUp(*battle, WarmUpFrames);
    std::vector<double> seconds;
    seconds.reserve(static_cast<size_t>(state.max_iterations));
    int64_t frame = 0;
    for (auto _ : state) {
        const auto start = WallClock::now();
        battle->Frame();
        seconds.push_back(std::chrono::duration<double>(WallClock::now() - start).count());
        if (++frame % TopUpEvery == 0) {
            state.PauseTiming();
            battle->TopUp();
            if (frame % ResetWaveEvery == 0) battle->ResetWave();
            state.ResumeTiming();
        }
    }
    ReportBattle(state, *battle);
    battle.reset();

    // The same frames again, each keeping its least time.
    std::vector<double> own = seconds;
    for (int pass = 1; pass < OwnPasses; ++pass) {
        auto again = MakeBattle(state, bench::LateBattle::Sized(LateWaveEnemies));
        if (!again) return;
        WarmUp(*again, WarmUpFrames);
        int64_t at = 0;
        for (double& least : own) least = std::min(least, TimedFrame(*again, at));
    }

    const auto spread = [&](std::vector<double> times, const char* prefix) {
        std::sort(times.begin(), times.end());
        const auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<size_t>(q * static_cast<double>(times.size())))] * 1e6; };
        const std::string p = prefix;
        state.counters[p + "median_us"] = at(0.5);
        state.counters[p + "p99_us"] = at(0.99);
        state.counters[p + "max_us"] = times.back() * 1e6;
        state.counters[p + "max_over_median"] = times.back() / times[times.size() / 2];
    };
    spread(seconds, "");
    spread(own, "own_");
}

// Heap allocations per frame, over every frame of a steady battle: deaths,
// throws and the enemies and projectiles put back in are all counted.
void AllocsPerFrame(benchmark::State& state) {
    auto battle = MakeBattle(state, bench::LateBattle::Sized(LateWaveEnemies));
    if (!battle) return;
    // A minute of battle first: the pools have grown to the battle's size
    // (the coins' keeps growing for most of the first minute, as kills pay
    // out faster than coins fly home) and each of their copies has played
    // once, so what is counted is the steady game and not first uses.
    WarmUp(*battle, AllocWarmUpFrames);
    uint64_t all = 0;
    uint64_t most = 0;
    uint64_t framesWithAny = 0;
    uint64_t allNews = 0;
    uint64_t mostNews = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        bench::AllocCounter::Start();
        battle->Frame();
        if (++frame % TopUpEvery == 0) battle->TopUp();
        if (frame % ResetWaveEvery == 0) battle->ResetWave();
        const uint64_t allocs = bench::AllocCounter::Stop();
        const uint64_t news = bench::AllocCounter::NewCalls();
        allNews += news;
        mostNews = std::max(mostNews, news);
        all += allocs;
        most = std::max(most, allocs);
        framesWithAny += allocs > 0 ? 1 : 0;
        if (bench::AllocCounter::Tracing()) std::fprintf(stderr, "frame %lld: %d allocations\n", static_cast<long long>(frame), static_cast<int>(allocs));
    }
    const auto frames = static_cast<double>(state.iterations());
    // Every kind (operator new, malloc, calloc, realloc, aligned forms)
    // made on the frame's thread; and of them, operator new's alone, the
    // figure as it was counted before.
    state.counters["allocs_per_frame"] = static_cast<double>(all) / frames;
    state.counters["allocs_max_frame"] = static_cast<double>(most);
    state.counters["new_per_frame"] = static_cast<double>(allNews) / frames;
    state.counters["new_max_frame"] = static_cast<double>(mostNews);
    state.counters["frames_allocating"] = static_cast<double>(framesWithAny);
    ReportBattle(state, *battle);
}

// An hour of game time of a late battle left to auto play: the stage-59
// board of 45 cards, the spawner sending its waves, stage after stage.
void LateBattleHour(benchmark::State& state) {
    bench::LateBattle::Options options;
    options.placeWave = false;
    auto battle = MakeBattle(state, options);
    if (!battle) return;
    constexpr double hour = 3600.0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double from = engine::Time::timeAsDouble;
        const auto start = WallClock::now();
        const std::clock_t cpuStart = std::clock();
        while (engine::Time::timeAsDouble - from < hour) {
            battle->Frame();
            ++frames;
        }
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        wallSeconds += std::chrono::duration<double>(WallClock::now() - start).count();
        gameSeconds += engine::Time::timeAsDouble - from;
    }
    state.counters["game_seconds_per_wall_second"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    // The same against the processor time the game was given: on a busy
    // machine the wall clock also counts the time it waited for a core.
    state.counters["game_seconds_per_cpu_second"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["enemies_left"] = battle->LivingEnemies();
    state.counters["cards"] = battle->Cards();
    state.counters["game_over"] = battle->GameOver() ? 1 : 0;
}

}  // namespace

// Ten seconds of battle at 60 frames per second.
BENCHMARK(LateGameFrame)->Name("late_game_frame")->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);
// Two seconds of battle at every size.
BENCHMARK(Scaling)->Name("scaling")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(120);
// Two seconds of battle at every size, on the even and the pressed crowd.
BENCHMARK(EvenCrowd)->Name("crowd")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(120);
BENCHMARK(PressedCrowd)->Name("pressed")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(120);
BENCHMARK(FrameDistribution)->Name("frame_distribution")->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(10000);
// Twenty seconds of battle.
BENCHMARK(AllocsPerFrame)->Name("allocs_per_frame")->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1200);
BENCHMARK(LateBattleHour)->Name("late_battle_hour")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
