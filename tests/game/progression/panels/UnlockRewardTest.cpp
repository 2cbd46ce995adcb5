/*
 * Checks the popup that offers gold for an unlocked index, from opening to payment. The index goes
 * into the prefs and into ShowUnlockReward, which fills the picture and both amounts and pauses
 * the battle. The amounts tested fit (index + 1) * 1000, tripled on the second button, so index 4
 * offers 5000 or 15000. The plain button pays and closes within the press, while the triple button
 * closes first and pays a frame later, which is why some tests step before reading the gold.
 */
#include "game/progression/panels/PanelsHarness.h"

#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/progression/Formulas.h"
#include "game/ui/AutoClose.h"

#include <gtest/gtest.h>

namespace {

using testsupport::panels::PanelBoard;

constexpr const char* Popup = "Popups/pnlUnlockReward";

// As the merge does it: the index is stored first, then the popup opens.
void Unlock(PanelBoard& p, int index) {
    engine::Prefs::SetInt("Key_UnlockedIndex", index);
    p.T().ShowUnlockReward(index);
}

TEST(UnlockReward, PopupShowsThePictureAndBothAmounts) {
    struct Case {
        int index;
        const char* plain;
        const char* triple;
    };
    const Case table[] = {{1, "2000", "6000"}, {4, "5000", "15000"}, {14, "15000", "45000"}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.index);
        PanelBoard p;
        Unlock(p, c.index);
        EXPECT_TRUE(p.H().IsActive(Popup));
        EXPECT_TRUE(p.T().Paused);
        EXPECT_EQ(p.H().Find("Popups/pnlUnlockReward/content/imgIcon")->GetComponent<engine::Image>()->sprite,
                  game::GameManager::GetUnitSprite(c.index));
        EXPECT_EQ(p.H().Label("Popups/pnlUnlockReward/btnGet/lbl"), c.plain);
        EXPECT_EQ(p.H().Label("Popups/pnlUnlockReward/btnGetAds/lbl"), c.triple);
    }
}

TEST(UnlockReward, PlainButtonPaysTheStoredIndexAndCloses) {
    PanelBoard p;
    Unlock(p, 1);
    p.H().Step();
    ASSERT_TRUE(p.H().Click("Popups/pnlUnlockReward/btnGet"));
    EXPECT_EQ(PanelBoard::Gold(), 2000);
    EXPECT_EQ(p.H().Store().GetInt("Key_Gold", 0), 2000);
    // The log is counted as well as the total, so the amount has to arrive as a single grant.
    EXPECT_EQ(p.H().Logs().Count("add gold"), 1u);
    EXPECT_FALSE(p.H().IsActive(Popup));
    EXPECT_FALSE(p.T().Paused);
}

TEST(UnlockReward, TripleButtonClosesAtOnceAndPaysOnTheNextFrame) {
    PanelBoard p;
    Unlock(p, 5);
    // The handler is called directly, with no frame between it and the next checks, so the popup
    // must be gone while the gold is still 0. The step after that brings 3 * (5 + 1) * 1000 =
    // 18000.
    p.T().OnGetAdsForUnlockClick();
    EXPECT_FALSE(p.H().IsActive(Popup));
    EXPECT_EQ(PanelBoard::Gold(), 0);
    p.H().Step();
    EXPECT_EQ(PanelBoard::Gold(), 18000);
    p.H().Step();
    EXPECT_EQ(PanelBoard::Gold(), 18000) << "paid once";
}

TEST(UnlockReward, ALaterIndexOverwritesAnOpenPopup) {
    for (bool triple : {false, true}) {
        SCOPED_TRACE(triple);
        PanelBoard p;
        Unlock(p, 2);
        Unlock(p, 3);
        // The popup was never closed between the two calls, so the second call has to rewrite the
        // labels: (3 + 1) * 1000 replaces the 3000 of index 2.
        EXPECT_EQ(p.H().Label("Popups/pnlUnlockReward/btnGet/lbl"), "4000");
        EXPECT_EQ(p.H().Label("Popups/pnlUnlockReward/btnGetAds/lbl"), "12000");
        if (triple) {
            p.T().OnGetAdsForUnlockClick();
        } else {
            p.T().OnGetForUnlockClick();
        }
        // The triple reward needs one frame to arrive; the second frame would expose a repeated
        // payment.
        p.H().Step(2);
        EXPECT_EQ(PanelBoard::Gold(), triple ? 12000 : 4000);
    }
}

// The triple amount belongs to the popup on display, not to whichever reward
// request came last: a gold-teeth request paid while the unlock popup stays
// open must not become the unlock popup's reward.
TEST(UnlockReward, TripleButtonPaysItsOwnIndexAfterAnotherPopupsRequest) {
    PanelBoard p;
    Unlock(p, 2);
    p.T().ShowGoldTeeth();
    const int teethTriple = game::Formulas::TripleReward(p.T().GetGoldTeethReward());
    // Index 2 pays 9000 when tripled. If the gold-teeth amount were also 9000, paying the wrong
    // reward would give the same sum and the last check could not tell them apart.
    ASSERT_NE(teethTriple, 9000);
    p.T().OnAdsFromGoldTeeth();
    p.H().Step();
    ASSERT_EQ(PanelBoard::Gold(), teethTriple);
    ASSERT_TRUE(p.H().IsActive(Popup));
    p.T().OnGetAdsForUnlockClick();
    p.H().Step();
    EXPECT_EQ(PanelBoard::Gold(), teethTriple + 9000);
}

TEST(UnlockReward, FirstMergeOfTwoIndexZeroCardsOffersIndexOne) {
    PanelBoard p;
    p.b.Put(0, {150.0f, 300.0f});
    p.b.Put(0, {450.0f, 500.0f});
    p.H().Drag({150.0f, 300.0f}, {450.0f, 500.0f});
    p.H().Step();
    // The drag must leave one card of index 1. Without that merge the popup checks below would say
    // nothing about the merge path.
    ASSERT_EQ(p.b.Indices(), std::vector<int>({1}));
    ASSERT_TRUE(p.H().IsActive(Popup));
    EXPECT_EQ(p.H().Find("Popups/pnlUnlockReward/content/imgIcon")->GetComponent<engine::Image>()->sprite,
              game::GameManager::GetUnitSprite(1));
    EXPECT_EQ(p.H().Label("Popups/pnlUnlockReward/btnGet/lbl"), "2000");
    EXPECT_EQ(p.H().Label("Popups/pnlUnlockReward/btnGetAds/lbl"), "6000");
    ASSERT_TRUE(p.H().Click("Popups/pnlUnlockReward/btnGet"));
    EXPECT_EQ(PanelBoard::Gold(), 2000);
}

TEST(UnlockReward, CountdownRunsOnlyDuringAutoPlay) {
    for (bool autoPlay : {true, false}) {
        SCOPED_TRACE(autoPlay);
        PanelBoard p;
        // Nothing to summon, so auto play itself leaves the board alone.
        p.T().SummonStockCount = 0;
        p.T().SummonStockFullTime = 1000.0f;
        if (autoPlay) game::TimeManager::AddTime(game::Consts::Key_AutoPlayTimeLeft, 20);
        p.H().StepSeconds(1.1);
        ASSERT_EQ(p.T().IsAutoPlayOn(), autoPlay);

        Unlock(p, 6);
        auto* countdown = p.H().Find(Popup)->GetComponent<game::AutoClose>();
        EXPECT_EQ(countdown->IsEnabled(), autoPlay);
        EXPECT_EQ(p.H().IsActive("Popups/pnlUnlockReward/lblAutoClose"), autoPlay);
        // The wait is taken from the countdown's own CloseTime, with half a second to spare, so
        // the test still holds if that time is changed.
        p.H().StepSeconds(countdown->CloseTime + 0.5);
        // With auto play the popup closes itself, pays (6 + 1) * 1000 = 7000 and ends the pause.
        // Without it the same wait must change nothing: popup open, gold 0, battle paused.
        EXPECT_EQ(p.H().IsActive(Popup), !autoPlay);
        EXPECT_EQ(PanelBoard::Gold(), autoPlay ? 7000 : 0) << "the countdown takes the plain reward";
        EXPECT_EQ(p.T().Paused, !autoPlay);
    }
}

}  // namespace
