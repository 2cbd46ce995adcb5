// A reward popup open when the game ends comes back at the next start and
// pays exactly once; a reward popup opened while auto play's state was stale
// still closes by itself once auto play runs.

#include "game/battle/board/BoardHarness.h"

#include "engine/ui/Button.h"
#include "game/core/DataManager.h"
#include "game/core/TimeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using game::Consts;
using testsupport::BoardHarness;

int Gold() { return game::DataManager::Instance()->Gold(); }

struct RewardCase {
    const char* name;
    const char* popup;
    const char* tripleButton;
    const char* pendingKey;
    // Opens the popup as the battle does; the plain and the triple amount.
    void (*open)(game::Title&);
    int plain;
    int triple;
};

// Stage 4 (shown as 5) pays 500 and 1500 for gold teeth; index 6 pays 7000
// and 21000 for its unlock.
const RewardCase Rewards[] = {
    {"unlock", "Popups/pnlUnlockReward", "btnGetAds", Consts::Key_PendingUnlockReward,
     [](game::Title& t) { t.CheckUnlock(6); }, 7000, 21000},
    {"goldTeeth", "Popups/pnlGoldTeeth", "btnAds", Consts::Key_PendingGoldTeethReward,
     [](game::Title& t) { t.ShowGoldTeeth(); }, 500, 1500},
};

void Stage4() {
    engine::Prefs::SetInt(Consts::Key_CurrentStage, 4);
    engine::Prefs::SetInt(Consts::Key_UnlockedIndex, 5);
    engine::Prefs::SetInt(Consts::Key_Gold, 20);
}

void Open(BoardHarness& b, const RewardCase& c) {
    c.open(b.T());
    // The frame of the merge or the kill ends; the next one never comes.
    b.h.Step();
    EXPECT_TRUE(b.h.IsActive(c.popup)) << c.name;
}

TEST(KeptReward, APopupOpenAtTheEndComesBackAndPaysOnce) {
    for (const RewardCase& c : Rewards) {
        SCOPED_TRACE(c.name);
        for (const bool triple : {false, true}) {
            SCOPED_TRACE(triple ? "triple" : "plain");
            BoardHarness b(Stage4);
            Open(b, c);
            b.Restart();
            ASSERT_TRUE(b.h.IsActive(c.popup)) << "the reward comes back";
            EXPECT_TRUE(b.T().Paused);
            EXPECT_EQ(b.h.Label(std::string(c.popup) + "/btnGet/lbl"), std::to_string(c.plain));
            EXPECT_EQ(Gold(), 20);

            ASSERT_TRUE(b.h.Click(std::string(c.popup) + "/" + (triple ? c.tripleButton : "btnGet")));
            b.h.Step(2);
            const int paid = 20 + (triple ? c.triple : c.plain);
            EXPECT_EQ(Gold(), paid);
            EXPECT_FALSE(b.h.IsActive(c.popup));
            EXPECT_FALSE(b.T().Paused);
            EXPECT_EQ(b.h.Store().GetInt(c.pendingKey, 99), -1);

            b.Restart();
            EXPECT_FALSE(b.h.IsActive(c.popup)) << "a taken reward is not offered again";
            b.h.Step(3);
            EXPECT_EQ(Gold(), paid) << "nor paid again";
        }
    }
}

// The triple button asks for its reward in one frame and is paid in the
// next: ended in between, the request is gone with the process, and the
// popup must come back rather than the reward be lost.
TEST(KeptReward, EndedBetweenTheTripleRequestAndItsPayOut) {
    for (const RewardCase& c : Rewards) {
        SCOPED_TRACE(c.name);
        BoardHarness b(Stage4);
        Open(b, c);
        // Pressed, and the process ends before the next frame's poll.
        b.h.Find(std::string(c.popup) + "/" + c.tripleButton)->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_FALSE(b.h.IsActive(c.popup));
        EXPECT_EQ(Gold(), 20);
        b.Restart();
        ASSERT_TRUE(b.h.IsActive(c.popup));
        ASSERT_TRUE(b.h.Click(std::string(c.popup) + "/btnGet"));
        b.h.Step(2);
        EXPECT_EQ(Gold(), 20 + c.plain);
    }
}

TEST(KeptReward, TheMomentEarnedIsKeptAcrossStarts) {
    BoardHarness b(Stage4);
    Open(b, Rewards[1]);
    const std::string earned = b.h.Store().GetString(Consts::Key_PendingGoldTeethRewardTime, "");
    ASSERT_FALSE(earned.empty());
    b.h.Clock().Advance(std::chrono::hours(5));
    b.Restart();
    EXPECT_EQ(b.h.Store().GetString(Consts::Key_PendingGoldTeethRewardTime, ""), earned);
    EXPECT_TRUE(b.h.Logs().Contains("gold teeth reward of stage 5"));
}

// Brought back at a start with auto play running, the popup closes by itself
// as one opened during the run would, rather than pause the unattended game.
TEST(KeptReward, ABroughtBackPopupClosesByItselfDuringAutoPlay) {
    for (const RewardCase& c : Rewards) {
        SCOPED_TRACE(c.name);
        BoardHarness b(Stage4);
        Open(b, c);
        game::TimeManager::AddTime(Consts::Key_AutoPlayTimeLeft, 20);
        b.Restart();
        ASSERT_TRUE(b.h.IsActive(c.popup));
        b.h.StepSeconds(8.0);
        EXPECT_FALSE(b.h.IsActive(c.popup));
        EXPECT_FALSE(b.T().Paused);
        EXPECT_GE(Gold(), 20 + c.plain);
        EXPECT_EQ(b.h.Store().GetInt(c.pendingKey, 99), -1);
    }
}

// Auto play on; the wall clock jumps past its end and back while a gold
// teeth dies. The popup opened in the jump must not hold the battle, and so
// auto play, paused for good once auto play runs again.
TEST(KeptReward, APopupOpenedWhileTheClockJumpedStillClosesUnderAutoPlay) {
    BoardHarness b;
    game::TimeManager::AddTime(Consts::Key_AutoPlayTimeLeft, 20);
    b.h.StepSeconds(1.0);
    ASSERT_TRUE(b.T().IsAutoPlayOn());

    b.h.Clock().Advance(std::chrono::hours(1));
    b.h.StepSeconds(1.0);
    ASSERT_FALSE(b.T().IsAutoPlayOn());
    b.T().ShowGoldTeeth();
    b.h.Clock().Advance(-std::chrono::hours(1));

    b.h.StepSeconds(10.0);
    EXPECT_TRUE(b.T().IsAutoPlayOn());
    EXPECT_FALSE(b.h.IsActive("Popups/pnlGoldTeeth")) << "the countdown takes the reward";
    EXPECT_FALSE(b.T().Paused);
    EXPECT_FALSE(b.T().Board->HeroList.empty()) << "auto play summons again";
}

}  // namespace
