// Saving a board of 60 cards the way the controller does (an index and a
// position per card, then the count) on a real file: followed by a commit
// that waits for the disk (the store tool's way), and followed by the
// frame's end, the hand-over to the writer thread (the game's way), timing
// what the frame thread pays.

#include "AllocCounter.h"
#include "support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/core/Consts.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int BoardCards = 60;

void SaveBoard(engine::PrefStore& store, int round) {
    // Every round moves every card, so each save really changes 181 values.
    const float shift = static_cast<float>(round % 7);
    for (int n = 0; n < BoardCards; ++n) {
        store.SetInt(fmt::format(game::Consts::Key_MergingHeroFormat, n), n % 15);
        store.SetFloat(fmt::format(game::Consts::Key_MergingHeroPosXFormat, n), 40.0f + 10.0f * (n % 8) + shift);
        store.SetFloat(fmt::format(game::Consts::Key_MergingHeroPosYFormat, n), 260.0f + 40.0f * (n / 8) + shift);
    }
    store.SetInt(game::Consts::Key_HeroCount, BoardCards);
}

// A store in DIR, or nullptr with the benchmark skipped and told why.
std::unique_ptr<engine::PrefStore> OpenStore(const testsupport::TempDir& dir, benchmark::State& state) {
    engine::Log::Init(false);
    std::string error;
    auto store = engine::PrefStore::Open(dir.Path(), error);
    if (!store) state.SkipWithError(("cannot open the store: " + error).c_str());
    return store;
}

void StoreSave60Cards(benchmark::State& state) {
    testsupport::TempDir dir("townguard-bench");
    auto store = OpenStore(dir, state);
    if (!store) return;
    // The board exists already, as it does after the first save of a battle.
    SaveBoard(*store, 0);
    store->Commit();

    int round = 1;
    const uint64_t commitsBefore = store->CommitCount();
    for (auto _ : state) {
        SaveBoard(*store, round++);
        if (!store->Commit()) {
            state.SkipWithError("the commit failed");
            return;
        }
    }
    state.counters["commits_per_save"] =
        static_cast<double>(store->CommitCount() - commitsBefore) / static_cast<double>(state.iterations());
}

// The keys made once, as a battle's are (the controller's own formatting is
// not the store's cost).
struct BoardKeys {
    std::array<std::string, BoardCards> index, x, y;
    BoardKeys() {
        for (int n = 0; n < BoardCards; ++n) {
            index[n] = fmt::format(game::Consts::Key_MergingHeroFormat, n);
            x[n] = fmt::format(game::Consts::Key_MergingHeroPosXFormat, n);
            y[n] = fmt::format(game::Consts::Key_MergingHeroPosYFormat, n);
        }
    }
};

void SaveBoard(engine::PrefStore& store, const BoardKeys& keys, int round) {
    const float shift = static_cast<float>(round % 7);
    for (int n = 0; n < BoardCards; ++n) {
        store.SetInt(keys.index[n], (n + round) % 15);
        store.SetFloat(keys.x[n], 40.0f + 10.0f * (n % 8) + shift);
        store.SetFloat(keys.y[n], 260.0f + 40.0f * (n / 8) + shift);
    }
    store.SetInt(game::Consts::Key_HeroCount, BoardCards);
}

// One frame that saves the whole board (a merge, the arrange button): the
// 181 writes and the frame's end, timed on the frame thread. The writer is
// let finish between frames, untimed, as at 60 frames a second its commit
// is long done before the next frame ends; its time is writer_commit_ms.
void StoreHandOver60Cards(benchmark::State& state) {
    testsupport::TempDir dir("townguard-bench");
    auto store = OpenStore(dir, state);
    if (!store) return;
    const BoardKeys keys;
    // The board exists already, and the writer has run (its thread started,
    // its buffers grown to a board), as after the first save of a battle.
    for (int round = 0; round < 3; ++round) {
        SaveBoard(*store, keys, round);
        store->HandOver();
        store->WaitForWriter();
    }

    using Clock = std::chrono::steady_clock;
    int round = 3;
    uint64_t allocs = 0;
    double writerSeconds = 0.0;
    const uint64_t commitsBefore = store->CommitCount();
    for (auto _ : state) {
        bench::AllocCounter::Start();
        const auto start = Clock::now();
        SaveBoard(*store, keys, round++);
        store->HandOver();
        const auto handed = Clock::now();
        allocs += bench::AllocCounter::Stop();
        if (!store->WaitForWriter()) {
            state.SkipWithError("the writer's commit failed");
            return;
        }
        writerSeconds += std::chrono::duration<double>(Clock::now() - handed).count();
        state.SetIterationTime(std::chrono::duration<double>(handed - start).count());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frame_thread_allocs_per_save"] = static_cast<double>(allocs) / frames;
    state.counters["writer_commit_ms"] = writerSeconds * 1e3 / frames;
    state.counters["commits_per_save"] = static_cast<double>(store->CommitCount() - commitsBefore) / frames;
}

}  // namespace

BENCHMARK(StoreHandOver60Cards)
    ->Name("store/hand_over_60_cards")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2000);
BENCHMARK(StoreSave60Cards)->Name("store/save_60_cards")->Unit(benchmark::kMillisecond)->UseRealTime();
