// The menus and panels around the battle, driven by clicks on the real
// screen of a returning player.
#include "PlaySession.h"

#include "engine/prefs/Prefs.h"
#include "game/core/DataManager.h"
#include "game/core/TimeManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <string>

namespace e2e {

namespace {

using game::Consts;

// The row and list paths are prefixes: tests append a button name, wrapping the constant in
// std::string first because two C strings cannot be joined with +.
constexpr const char* UpgradeRow0 = "Popups/pnlUpgrade/scrollView/Viewport/Content/item (0)";
constexpr const char* UtilList = "Popups/pnlUtil/scrollView/Viewport/Content";
constexpr const char* Switches = "Popups/pnlSetting/content/Scroll View/Viewport/Content";

// A returning player with `gold` and the hero indices up to `unlocked` made.
void Returning(PlaySession& s, int gold, int unlocked) {
    // Reopen runs the lambda before it restarts the game, so the new session starts on these
    // values.
    s.Reopen([&] {
        // An empty list stores a hero count of 0 and still marks the tutorial done.
        PlaySession::WriteBoard({});
        engine::Prefs::SetInt(Consts::Key_Gold, gold);
        engine::Prefs::SetInt(Consts::Key_UnlockedIndex, unlocked);
    });
    s.Frame();
}

int Gold() { return game::DataManager::Instance()->Gold(); }

}  // namespace

TEST(Panels, UpgradePanelBuysTheFirstLevelOfIndexZero) {
    PlaySession s;
    // The gold equals the price of the first level, so the purchase must leave exactly 0.
    Returning(s, 100, 3);
    ASSERT_TRUE(s.h.IsActive("Bottom/btnUpgrade")) << "index 3 opens the upgrade menu";
    ASSERT_TRUE(s.h.Click("Bottom/btnUpgrade"));
    ASSERT_TRUE(s.h.IsActive(UpgradeRow0));
    ASSERT_TRUE(s.h.Click(std::string(UpgradeRow0) + "/btnUpgrade"));
    EXPECT_EQ(engine::Prefs::GetInt(fmt::format(Consts::Key_UnitLevelFormat, 0), 0), 1);
    EXPECT_EQ(Gold(), 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_Gold, -1), 0);
}

TEST(Panels, UtilityPanelBuysPopulationAndItsFourthCloseAsksForAnAd) {
    PlaySession s;
    Returning(s, 10000, 7);
    ASSERT_TRUE(s.h.IsActive("Bottom/btnUtil"));
    ASSERT_TRUE(s.h.Click("Bottom/btnUtil"));
    ASSERT_TRUE(s.h.Click(std::string(UtilList) + "/itemPopulation/btnUpgrade"));
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_PopulationLevel, 0), 1);
    EXPECT_EQ(Gold(), 0);

    // The panel is still open after the purchase, so the first pass only closes it; passes 2 to 4
    // open it again first. The stored count reads 1, 2, 3, and the fourth close puts it back to 0.
    for (int close = 1; close <= 4; ++close) {
        SCOPED_TRACE(close);
        if (close > 1) {
            ASSERT_TRUE(s.h.Click("Bottom/btnUtil"));
        }
        ASSERT_TRUE(s.h.Click("Popups/pnlUtil/btnClose"));
        s.Frame();
        if (close < 4) {
            EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_UpgradeCloseCount, 0), close);
        }
    }
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_UpgradeCloseCount, -1), 0);
    // The desktop ad loads on a worker thread, so it may or may not be ready.
    s.PlayUntil([&] { return s.h.Logs().Contains("HandleAdOpened event received"); }, 2.0);
    // The result of the wait is not checked, since running out its 2 seconds is fine when the
    // other message was logged.
    EXPECT_TRUE(s.h.Logs().Contains("HandleAdOpened event received") ||
                s.h.Logs().Contains("Ads inter not loaded so LoadRewarded"));
}

TEST(Panels, AutoPlayVideoStoresTwentyMinutes) {
    PlaySession s;
    Returning(s, 0, 6);
    ASSERT_TRUE(s.h.IsActive("Bottom/btnAuto"));
    ASSERT_TRUE(s.h.Click("Bottom/btnAuto"));
    ASSERT_TRUE(s.h.IsActive("Popups/pnlAuto"));
    ASSERT_TRUE(s.h.Click("Popups/pnlAuto/btnAds"));
    s.PlayUntil([] { return game::TimeManager::TotalSeconds(game::TimeManager::GetTimeLeft(Consts::Key_AutoPlayTimeLeft)) > 0.0; },
                2.0);
    const double left = game::TimeManager::TotalSeconds(game::TimeManager::GetTimeLeft(Consts::Key_AutoPlayTimeLeft));
    // The wall clock advances with each frame, so some of the 1200 seconds may be gone already.
    // The wait lasts about 2 seconds at most, hence the margin of 3.
    EXPECT_GT(left, 20 * 60 - 3.0);
    EXPECT_LE(left, 20 * 60);
}

TEST(Panels, SoundSwitchIsStored) {
    PlaySession s;
    Returning(s, 0, -1);
    ASSERT_TRUE(s.h.Click("Bottom/btnSetting"));
    ASSERT_TRUE(s.h.IsActive("Popups/pnlSetting"));
    ASSERT_TRUE(s.h.Click(std::string(Switches) + "/btnSound"));
    // The fallback is true, so a switch that stored nothing fails here.
    EXPECT_FALSE(engine::Prefs::GetBool(Consts::Key_SoundOn, true));
    // A plain restart writes nothing to the store beforehand, so the value read next comes from
    // the click.
    s.h.Restart();
    s.Frame();
    EXPECT_FALSE(engine::Prefs::GetBool(Consts::Key_SoundOn, true)) << "kept across a restart";
}

}  // namespace e2e
