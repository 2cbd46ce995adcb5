// board_probe DATA_DIR
//
// Proves that a restart restores the board the store holds: reads the card
// entries straight from the store, boots the game on the same folder, lets the
// battle controller load its board in the first frame and compares card by
// card (hero index and position). Prints one line; exit 0 when they agree,
// 1 when they differ, 2 when the folder cannot be used.
//
// It boots the real game, which commits at exit, so the kill test runs it on
// a copy of the folder.

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/board/DragDropUI.h"
#include "game/battle/board/CardBoard.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"
#include "game/core/Consts.h"
#include "game/scenes/Scenes.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Card {
    int index;
    float x;
    float y;
};

std::vector<Card> StoredBoard(engine::PrefStore& store) {
    std::vector<Card> cards;
    const int count = store.GetInt(game::Consts::Key_HeroCount, 0);
    for (int i = 0; i < count; ++i) {
        const int index = store.GetInt(fmt::format(game::Consts::Key_MergingHeroFormat, i), -1);
        if (index < 0) continue;
        cards.push_back({index, store.GetFloat(fmt::format(game::Consts::Key_MergingHeroPosXFormat, i), -1.0f),
                         store.GetFloat(fmt::format(game::Consts::Key_MergingHeroPosYFormat, i), -1.0f)});
    }
    return cards;
}

bool Near(float a, float b) { return std::fabs(a - b) <= 0.01f + 1e-5f * std::fabs(b); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: board_probe DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];

    std::vector<Card> stored;
    {
        std::string error;
        auto store = engine::PrefStore::Open(dir, error);
        if (!store) {
            std::printf("board_probe: %s\n", error.c_str());
            return 2;
        }
        stored = StoredBoard(*store);
    }

    engine::Runtime::Options options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = 1;
    options.logToStderr = false;
    std::string error;
    auto runtime = engine::Runtime::Create(options, error);
    if (!runtime) {
        std::printf("board_probe: %s\n", error.c_str());
        return 2;
    }
    game::RegisterScenes();
    engine::SceneManager::LoadSceneImmediately(game::DefaultSceneName);
    // The controller loads its board before its first frame.
    runtime->Frame();

    auto* title = dynamic_cast<game::Title*>(game::GameManager::Instance()->TitleScript.Get());
    if (!title) {
        std::printf("board_probe: no battle controller after the first frame\n");
        return 1;
    }
    std::vector<Card> restored;
    for (const auto& handle : title->Board->HeroList) {
        engine::GameObject* card = handle.Get();
        if (!card) continue;
        auto* drag = card->GetComponent<game::DragDropUI>();
        const auto pos = card->transform.Position();
        restored.push_back({drag ? drag->UnitIndex() : -1, pos.x, pos.y});
    }

    if (restored.size() != stored.size()) {
        std::printf("board differs: %zu cards stored, %zu restored\n", stored.size(), restored.size());
        return 1;
    }
    for (size_t i = 0; i < stored.size(); ++i) {
        const Card& s = stored[i];
        const Card& r = restored[i];
        if (s.index != r.index || !Near(s.x, r.x) || !Near(s.y, r.y)) {
            std::printf("board differs at card %zu: stored %d (%g, %g), restored %d (%g, %g)\n", i, s.index,
                        static_cast<double>(s.x), static_cast<double>(s.y), r.index, static_cast<double>(r.x),
                        static_cast<double>(r.y));
            return 1;
        }
    }
    std::printf("board ok: %zu cards\n", stored.size());
    return 0;
}
