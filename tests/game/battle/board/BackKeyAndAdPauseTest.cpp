// The back key on the battle screen, and the battle held behind an
// advertisement.
#include "game/battle/board/BoardHarness.h"

#include "engine/ads/InterstitialAd.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/HouseAdCard.h"
#include "game/core/Consts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using game::Consts;
using testsupport::BoardHarness;

// Frames until `done` holds; the house ads' worker answers in real time, so
// each frame also gives it a moment.
bool StepUntil(BoardHarness& b, const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        b.h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace

// Escape presses the close button of the topmost popup, so its counter,
// sound and resume run as for a click; it leaves the reward popups (closed
// only by taking a reward) and an empty screen alone.
TEST(BackKey, ClosesTheTopmostPopupAsItsCloseButtonWould) {
    BoardHarness b;
    auto& t = b.T();
    b.h.PressBack();
    EXPECT_FALSE(t.Paused) << "nothing open: nothing happens";

    t.OnUtilClick();
    b.h.Step();
    ASSERT_TRUE(b.h.IsActive("Popups/pnlUtil"));
    ASSERT_TRUE(t.Paused);
    b.h.PressBack();
    b.h.Step();
    EXPECT_FALSE(b.h.IsActive("Popups/pnlUtil"));
    EXPECT_EQ(b.h.Store().GetInt(Consts::Key_UpgradeCloseCount, 0), 1) << "counted as a close";
    EXPECT_FALSE(t.Paused);

    // Two open: only the one on top goes.
    t.OnSettingClick();
    t.OnUtilClick();
    b.h.Step();
    b.h.PressBack();
    b.h.Step();
    const bool utilOnTop = b.h.Find("Popups/pnlUtil")->transform.SiblingIndex() >
                           b.h.Find("Popups/pnlSetting")->transform.SiblingIndex();
    EXPECT_NE(b.h.IsActive("Popups/pnlUtil"), utilOnTop);
    EXPECT_NE(b.h.IsActive("Popups/pnlSetting"), !utilOnTop);
    EXPECT_TRUE(t.Paused) << "one is still open";

    b.h.PressBack();
    b.h.Step();
    EXPECT_FALSE(t.Paused);

    t.ShowPanel(b.h.Find("Popups/pnlGoldTeeth"));
    b.h.Step();
    b.h.PressBack();
    b.h.Step();
    EXPECT_TRUE(b.h.IsActive("Popups/pnlGoldTeeth"));
}

// While the interstitial covers the screen nothing walks; its close resumes
// the battle.
TEST(AdPause, TheBattleHoldsWhileTheInterstitialIsUp) {
    BoardHarness b;
    auto& t = b.T();
    game::AdmobManager* ads = game::AdmobManager::Instance();
    ASSERT_TRUE(StepUntil(b, [&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));
    ASSERT_TRUE(StepUntil(b, [&] { return !t.EnemyList.empty() && t.EnemyList.front(); }));
    ASSERT_FALSE(t.Paused);

    ads->ShowInterstitial();
    b.h.Step();
    EXPECT_TRUE(t.Paused);
    // The frame the pause begins in still steps on the last velocities.
    b.h.Step();
    engine::GameObject* enemy = t.EnemyList.front().Get();
    const engine::Vec3 before = enemy->transform.Position();
    b.h.Step(30);
    EXPECT_TRUE(t.Paused);
    // Half a second of walking would be a tenth of a unit or more.
    EXPECT_NEAR(enemy->transform.Position().y, before.y, 0.01f);

    // Headless, the card closes itself after a second.
    ASSERT_TRUE(StepUntil(b, [&] { return !ads->IsAdShowing(); }));
    b.h.Step();
    EXPECT_FALSE(t.Paused);
}

// The ad service outlives the battle screen; each screen hands itself over
// when it starts, so the service's texts reach the log label of the screen
// now shown, also after a reload.
TEST(AdPause, TheAdServiceWritesToTheLogOfTheBattleShownNow) {
    BoardHarness b;
    game::AdmobManager* ads = game::AdmobManager::Instance();
    ASSERT_TRUE(StepUntil(b, [&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));
    b.h.Step();
    EXPECT_EQ(ads->TitleScript.Get(), &b.T());
    EXPECT_NE(b.T().LblLog->GetText().find("HandleAdLoaded event received"), std::string::npos);

    engine::SceneManager::LoadScene("Title");
    b.h.Step(2);
    EXPECT_EQ(ads->TitleScript.Get(), &b.T()) << "the new screen, not the destroyed one";
    ads->ShowMessage("after the reload");
    b.h.Step();
    EXPECT_NE(b.T().LblLog->GetText().find("after the reload"), std::string::npos);
}
