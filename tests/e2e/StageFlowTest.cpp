// Stages as the player meets them: the wave of the stored stage, the game
// over and its reward, and fast play.
#include "PlaySession.h"

#include "engine/prefs/Prefs.h"
#include "game/core/DataManager.h"
#include "game/core/TimeManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace e2e {

namespace {

using game::Consts;

}  // namespace

TEST(StageFlow, TheStoredStageSetsTheWave) {
    struct Case {
        int stored;  // -1: a fresh install
        const char* line;
    };
    for (const Case c : {Case{-1, "stage: 0, enemyCount: 10"}, Case{9, "stage: 9, enemyCount: 28"}}) {
        SCOPED_TRACE(c.line);
        PlaySession s;
        if (c.stored >= 0) s.Reopen([&] { engine::Prefs::SetInt(Consts::Key_CurrentStage, c.stored); });
        s.Frame();
        EXPECT_EQ(s.h.Logs().Count(c.line), 1);
        EXPECT_EQ(s.h.Label("lblStage"), fmt::format("제 {0}막", std::max(c.stored, 0) + 1));
    }
}

// With no heroes the wave reaches the girl; the game-over popup's plain
// reward pays 100 per stage reached (counted from 1) and the battle starts
// again at the same stage, board and all.
TEST(StageFlow, GameOverPaysAndRestartsTheSameStage) {
    struct Case {
        int stage;
        int reward;
    };
    for (const Case c : {Case{0, 100}, Case{4, 500}}) {
        SCOPED_TRACE(c.stage);
        PlaySession s;
        s.Reopen([&] {
            PlaySession::WriteBoard({});
            engine::Prefs::SetInt(Consts::Key_CurrentStage, c.stage);
        });
        s.Frame();
        const std::string wave = fmt::format("stage: {0}, enemyCount: {1}", c.stage, 2 * c.stage + 10);
        ASSERT_TRUE(s.PlayUntil([&] { return s.h.IsActive("Popups/pnlGameOver"); }, 120.0));
        EXPECT_TRUE(s.T().IsGameOver);
        EXPECT_EQ(s.h.Logs().Count(fmt::format("game over at stage {0}", c.stage + 1)), 1);
        EXPECT_EQ(s.h.Label("Popups/pnlGameOver/btnGet/lbl"), std::to_string(c.reward));

        const int gold = game::DataManager::Instance()->Gold();
        ASSERT_TRUE(s.h.Click("Popups/pnlGameOver/btnGet"));
        s.PlayUntil([&] { return s.h.Logs().Count(wave) == 2; }, 5.0);
        EXPECT_EQ(s.h.Logs().Count(wave), 2) << "the battle was loaded again at the same stage";
        EXPECT_EQ(s.T().CurrentStage, c.stage);
        EXPECT_FALSE(s.T().IsGameOver);
        EXPECT_FALSE(s.h.IsActive("Popups/pnlGameOver"));
        EXPECT_EQ(game::DataManager::Instance()->Gold(), gold + c.reward);
        EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_CurrentStage, -1), c.stage);
    }
}

// A stored block of fast play runs the whole battle at twice the speed: game
// time, and so the wave's release, runs twice as fast as the wall clock.
TEST(StageFlow, FastPlayDoublesTheGameSpeed) {
    struct Case {
        bool fast;
        float scale;
    };
    for (const Case c : {Case{false, 1.0f}, Case{true, 2.0f}}) {
        SCOPED_TRACE(c.fast);
        PlaySession s;
        s.Reopen([&] {
            PlaySession::WriteBoard({});
            if (c.fast) game::TimeManager::AddTime(Consts::Key_FastPlayTimeLeft, 20);
        });
        s.Frame();
        // The boost is looked at in the one-second tick.
        s.PlayUntil([] { return false; }, 1.1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, c.scale);

        const double game0 = engine::Time::timeAsDouble;
        const double real0 = engine::Time::unscaledTime;
        const size_t before = s.T().EnemyList.size();
        s.PlayUntil([] { return false; }, 1.0);
        EXPECT_NEAR((engine::Time::timeAsDouble - game0) / (engine::Time::unscaledTime - real0), c.scale, 0.05);
        // 0.3 s of game time between two zombies.
        const auto released = static_cast<double>(s.T().EnemyList.size() - before);
        EXPECT_NEAR(released, c.scale / 0.3, 1.0);
        EXPECT_EQ(s.T().IsFastPlayOn(), c.fast);
    }
    engine::Time::timeScale = 1.0f;
}

}  // namespace e2e
