// Saving a board of 60 cards the way the controller does (an index and a
// position per card, then the count), followed by the end-of-frame commit,
// on a real file.

#include "support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/core/Consts.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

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

void StoreSave60Cards(benchmark::State& state) {
    testsupport::TempDir dir("townguard-bench");
    engine::Log::Init(false);
    std::string error;
    auto store = engine::PrefStore::Open(dir.Path(), error);
    if (!store) {
        state.SkipWithError(("cannot open the store: " + error).c_str());
        return;
    }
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

}  // namespace

BENCHMARK(StoreSave60Cards)->Name("store/save_60_cards")->Unit(benchmark::kMillisecond)->UseRealTime();
