// The full game frame of a late battle, its growth with the size of the
// battle, and its heap allocations.

#include "AllocCounter.h"
#include "LateBattle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int LateWaveEnemies = 128;
// The heroes keep the sky full; projectiles that hit are replaced this often
// (outside the timing), so the count stays near its mark.
constexpr int TopUpEvery = 6;
constexpr int WarmUpFrames = 300;

std::unique_ptr<bench::LateBattle> MakeBattle(benchmark::State& state, int enemies) {
    std::string why;
    auto battle = bench::LateBattle::Create({enemies}, why);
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
    state.counters["scene_completed_by_bench"] = battle.CompletedScene() ? 1 : 0;
}

// Frames of a running battle; the projectiles are kept topped up.
void RunFrames(benchmark::State& state, bench::LateBattle& battle) {
    int64_t frame = 0;
    for (auto _ : state) {
        battle.Frame();
        if (++frame % TopUpEvery == 0) {
            state.PauseTiming();
            battle.TopUpMissiles();
            state.ResumeTiming();
        }
    }
}

void LateGameFrame(benchmark::State& state) {
    auto battle = MakeBattle(state, LateWaveEnemies);
    if (!battle) return;
    RunFrames(state, *battle);
    ReportBattle(state, *battle);
}

void Scaling(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    auto battle = MakeBattle(state, enemies);
    if (!battle) return;
    RunFrames(state, *battle);
    ReportBattle(state, *battle);
    // The summary divides the frame time by this.
    state.counters["enemies"] = enemies;
}

// Heap allocations per frame, counted only over frames in which no object or
// behaviour was made or removed (an enemy out of sight loses its body): those
// allocate by nature, a steady frame should not.
void AllocsPerFrame(benchmark::State& state) {
    auto battle = MakeBattle(state, LateWaveEnemies);
    if (!battle) return;
    // Five seconds of battle first: the pool has grown to the battle's size
    // and each of its copies has played once, so what is counted is the
    // steady game and not first uses.
    for (int i = 0; i < WarmUpFrames; ++i) {
        battle->Frame();
        if (i % TopUpEvery == 0) battle->TopUpMissiles();
    }
    const auto& objects = engine::World::Current().Objects();
    std::vector<std::weak_ptr<engine::Anchor>> before;
    before.reserve(objects.size() * 2 + 1024);
    uint64_t quietAllocs = 0;
    uint64_t quietFrames = 0;
    uint64_t allAllocs = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // New projectiles are thrown, and their first frame runs, outside
        // the count, which is of steady frames only.
        if (++frame % TopUpEvery == 0) {
            battle->TopUpMissiles();
            battle->Frame();
        }
        before.clear();
        for (const auto& object : objects) before.push_back(object->GetAnchor());
        const size_t behavioursBefore = engine::World::Current().BehaviourCount();
        state.ResumeTiming();

        bench::AllocCounter::Start();
        battle->Frame();
        const uint64_t allocs = bench::AllocCounter::Stop();

        state.PauseTiming();
        bool quiet = objects.size() == before.size() && engine::World::Current().BehaviourCount() == behavioursBefore;
        for (const auto& anchor : before) quiet = quiet && !anchor.expired();
        allAllocs += allocs;
        if (bench::AllocCounter::Tracing()) std::fprintf(stderr, "frame %s: %d allocations\n", quiet ? "counted" : "not counted", static_cast<int>(allocs));
        if (quiet) {
            quietAllocs += allocs;
            ++quietFrames;
        }
        state.ResumeTiming();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["quiet_frames"] = static_cast<double>(quietFrames);
    state.counters["allocs_all_frames"] = static_cast<double>(allAllocs) / frames;
    if (quietFrames == 0) {
        state.SkipWithError("no frame without objects made or removed");
        return;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(quietAllocs) / static_cast<double>(quietFrames);
    ReportBattle(state, *battle);
}

}  // namespace

// Ten seconds of battle at 60 frames per second.
BENCHMARK(LateGameFrame)->Name("late_game_frame")->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);
BENCHMARK(Scaling)->Name("scaling")->ArgName("enemies")->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(300);
BENCHMARK(Scaling)->Name("scaling")->ArgName("enemies")->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(120);
BENCHMARK(Scaling)->Name("scaling")->ArgName("enemies")->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(30);
BENCHMARK(AllocsPerFrame)->Name("allocs_per_frame")->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1200);
