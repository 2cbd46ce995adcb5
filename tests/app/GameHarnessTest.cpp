// The harness boots a scene the way the program does; these checks keep it
// honest for the game tests built on it.
#include "support/GameHarness.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

namespace {

using testsupport::GameHarness;

TEST(GameHarnessTest, ClicksReachButtonsAndLabelsReadBack) {
    GameHarness game({.scene = "InGame"});
    game.Step(2);
    // Stage 0 of the store is the first stage, as the battle screen shows it.
    EXPECT_EQ(game.Label("lblStage"), "<b>제 1막</b>");
    ASSERT_TRUE(game.IsActive("btnBack"));
    EXPECT_TRUE(game.Click("btnBack"));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Title");
    EXPECT_TRUE(game.IsActive("Bottom/btnSummon"));
}

TEST(GameHarnessTest, StoreSurvivesARestartAndLogsAreCaptured) {
    GameHarness game({.scene = "InGame"});
    engine::Prefs::SetInt("Key_Gold", 42);
    engine::Log::Info("harness says {}", "hello");
    game.Step();
    EXPECT_FALSE(game.Store().HasPendingChanges()) << "the frame commits what it wrote";
    EXPECT_TRUE(game.Logs().Contains("harness says hello"));

    game.Restart();
    EXPECT_EQ(engine::Prefs::GetInt("Key_Gold", 0), 42);
    game.Step();
    EXPECT_TRUE(game.IsActive("btnBack"));
}

}  // namespace
