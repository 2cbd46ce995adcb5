// The controller's shell: reward requests, self-closing popups, the gold label.
#include "game/ui/TitleShellFixture.h"

#include <gtest/gtest.h>

namespace game::shelltest {
namespace {

// A request raises IsVideoDone within the call, and the next frame's poll pays it and clears the
// flag. The two further frames show that a cleared flag pays nothing more.
TEST_F(TitleShellTest, RewardRequestsArePaidOnceByTheNextFrameEvenWhilePaused) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    Frames(1);
    title->Paused = true;
    const int gold = Gold();
    EXPECT_TRUE(title->ShowVideo(VideoTypes::Gold, 900));
    EXPECT_TRUE(AdmobManager::Instance()->IsVideoDone);
    EXPECT_EQ(Gold(), gold) << "paid by the poll, not by the request";
    Frames(1);
    EXPECT_EQ(Gold(), gold + 900);
    EXPECT_FALSE(AdmobManager::Instance()->IsVideoDone);
    Frames(2);
    EXPECT_EQ(Gold(), gold + 900);

    // Two requests in one frame: the second replaces the first.
    title->ShowVideo(VideoTypes::Gold, 5);
    // There is room for one pending reward, so the 5 gold are lost. The amount of an Auto reward
    // counts minutes: 20 becomes 20 * 60 = 1200 seconds of auto play.
    title->ShowVideo(VideoTypes::Auto, 20);
    Frames(1);
    EXPECT_EQ(Gold(), gold + 900);
    const double left = TimeManager::TotalSeconds(TimeManager::GetTimeLeft(Consts::Key_AutoPlayTimeLeft));
    EXPECT_NEAR(left, 20 * 60.0, 1.0);
}

// The amount comes from the stage, here (4 + 1) * 300 = 1500, and the payout also loads the scene
// again once.
TEST_F(TitleShellTest, GameOverRewardPaysAndReloadsTheBattle) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    Frames(1);
    title->CurrentStage = 4;
    const int gold = Gold();
    title->ShowVideo(VideoTypes::GameOver, (title->CurrentStage + 1) * 300);
    Frames(1);
    EXPECT_EQ(Gold(), gold + 1500);
    EXPECT_EQ(titleLoads, 1);
}

TEST_F(TitleShellTest, SelfClosingPopupResumesTheBattleAndIsSubscribedOnce) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    engine::GameObject* popup = Make("pnlGoldTeeth", popups);
    auto* autoClose = popup->AddComponent<AutoClose>();
    popup->SetActive(false);
    Frames(1);
    // Showing the same popup repeatedly must not subscribe again, or one closing would be handled
    // several times.
    for (int i = 0; i < 3; ++i) {
        title->ShowPanel(popup);
        title->HidePanel(popup);
    }
    EXPECT_EQ(title->AutoCloseRegisterCount(), 1u);
    EXPECT_EQ(autoClose->Closed.Count(), 1u);

    title->ShowPanel(popup);
    EXPECT_TRUE(title->Paused);
    EXPECT_FLOAT_EQ(autoClose->TimeLeft(), 5.0f);
    // The popup's countdown goes on while the battle is paused. It starts at 5, yet the popup is
    // expected to be gone after 4.1 seconds.
    Seconds(4.1f);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(title->Paused);
}

TEST_F(TitleShellTest, GoldLabelCountsToTheNewAmount) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    DataManager::Instance()->SetGold(40);
    Frames(1);
    EXPECT_EQ(lblGold->GetText(), "40") << "the battle start shows the gold without counting";
    // The raiser takes the target 40 + 3 = 43 at once, while the label may lag behind and has to
    // reach it within a second.
    title->AddGold(3);
    EXPECT_EQ(lblGold->gameObject->GetComponent<UINumberRaiser>()->Number, 43);
    Seconds(1.0f);
    EXPECT_EQ(lblGold->GetText(), "43");
}

}  // namespace
}  // namespace game::shelltest
