#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/board/CardBoard.h"
#include "game/battle/board/Title.h"
#include "game/core/Consts.h"
#include "support/GameHarness.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

namespace e2e {

// One player's sessions of the real battle screen, headless: the wall clock
// moves along with the frames (as it does on a device, so timed boosts run
// down), and a session can be closed and opened again on the same store.
class PlaySession {
public:
    struct Card {
        int index;
        float x;
        float y;
    };

    explicit PlaySession(uint32_t seed = 1) : h({.seed = seed}) {}

    testsupport::GameHarness h;

    game::Title& T() const {
        auto* title = engine::World::Current().FindObjectOfType<game::Title>();
        if (!title) throw std::runtime_error("no battle controller");
        return *title;
    }

    // Writes saved state, then opens the game again on it.
    void Reopen(const std::function<void()>& write = {}) {
        if (write) write();
        h.Restart();
    }

    // A store as a returning player leaves it: the tutorial over and these
    // cards on the board.
    static void WriteBoard(const std::vector<Card>& cards) {
        engine::Prefs::SetBool(game::Consts::Key_TutorialDone, true);
        engine::Prefs::SetInt(game::Consts::Key_TutorialIndex, 7);
        for (size_t i = 0; i < cards.size(); ++i) {
            engine::Prefs::SetInt(fmt::format(game::Consts::Key_MergingHeroFormat, i), cards[i].index);
            engine::Prefs::SetFloat(fmt::format(game::Consts::Key_MergingHeroPosXFormat, i), cards[i].x);
            engine::Prefs::SetFloat(fmt::format(game::Consts::Key_MergingHeroPosYFormat, i), cards[i].y);
        }
        engine::Prefs::SetInt(game::Consts::Key_HeroCount, static_cast<int>(cards.size()));
    }

    // One frame, with the wall clock moved by the frame's real time.
    void Frame() {
        h.Step();
        h.Clock().Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(engine::Time::unscaledDeltaTime)));
    }

    // Plays frames until `done` holds or `realSeconds` of real time passed;
    // returns whether `done` held.
    bool PlayUntil(const std::function<bool()>& done, double realSeconds,
                   const std::function<void()>& eachFrame = {}) {
        const double end = engine::Time::unscaledTime + realSeconds;
        while (engine::Time::unscaledTime < end) {
            if (done()) return true;
            if (eachFrame) eachFrame();
            Frame();
        }
        return done();
    }

    // What an attentive player does with the reward popups: takes the plain
    // reward as soon as one is up.
    void TakeRewards() {
        for (const char* path : {"Popups/pnlGoldTeeth/btnGet", "Popups/pnlUnlockReward/btnGet"}) {
            if (h.IsActive(path)) h.Click(path);
        }
    }
};

}  // namespace e2e
