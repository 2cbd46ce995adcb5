/*
 * Checks the utility panel, which sells summon levels and population levels for gold, and the ad
 * that follows some of its closings. Both levels are stored from 0 and shown from 1; the next one
 * costs (level + 1) * 100000 for summoning and (level + 1) * 10000 for population. A purchase
 * stores the level, refreshes its row and changes what a later summon yields or how many cards
 * fit. The closing counter lives in the prefs and is shared with the upgrade panel, so the order
 * in which the two are closed decides when an ad is requested.
 */
#include "game/progression/panels/PanelsHarness.h"

#include "game/ads/AdmobManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using testsupport::panels::PanelBoard;

// In tests where no ad has been loaded, this log line is the trace of a request, so counting it
// counts the requests.
constexpr const char* NotLoaded = "Ads inter not loaded so LoadRewarded";
constexpr const char* AtMax = "아직은 더 이상 올릴 수 없네.";

void PutCards(PanelBoard& p, int count) {
    // Cards stand 15 apart from x = 100 to x = 535, and the 31st would start again at 100. They
    // share index 0 yet must stay separate, because a test below needs 30 of them to fill the
    // board.
    for (int i = 0; i < count; ++i) p.b.Put(0, {100.0f + 15.0f * static_cast<float>(i % 30), 300.0f});
}

TEST(UtilPanel, FreshInstallShowsLevelOneOfBothRows) {
    PanelBoard p;
    PutCards(p, 2);
    p.T().OnUtilClick();
    EXPECT_TRUE(p.H().IsActive("Popups/pnlUtil"));
    EXPECT_TRUE(p.T().Paused);
    EXPECT_EQ(p.Util("itemSummon", "lblLevel"), "1 단계");
    EXPECT_EQ(p.Util("itemSummon", "lblDescription"), "\"평범한 시민\" 가능성 0할");
    EXPECT_EQ(p.Util("itemSummon", "btnUpgrade/lblPrice"), "100000");
    EXPECT_EQ(p.Util("itemPopulation", "lblLevel"), "1 단계");
    // The row announces the capacity after the next purchase, 31, while the population label still
    // shows the present 30.
    EXPECT_EQ(p.Util("itemPopulation", "lblDescription"), "다음 수용 가능 인원 31명");
    EXPECT_EQ(p.Util("itemPopulation", "btnUpgrade/lblPrice"), "10000");
    EXPECT_EQ(p.H().Label("lblPopulation"), "인구 2/30");
}

TEST(UtilPanel, SummonRowNamesTheBetterIndexAndItsChance) {
    struct Case {
        int level;
        const char* shown;
        const char* description;
        const char* price;
    };
    // The tens of the level choose the name and the ones give its chance in tenths. Level 15 names
    // the second entry at 5 of 10; level 29 names the third at 9 of 10, and level 30 moves on to
    // the fourth at 0.
    const Case table[] = {
        {5, "6 단계", "\"평범한 시민\" 가능성 5할", "600000"},
        {10, "11 단계", "\"건강한 시민\" 가능성 0할", "1100000"},
        {15, "16 단계", "\"건강한 시민\" 가능성 5할", "1600000"},
        {29, "30 단계", "\"젊은 친구\" 가능성 9할", "3000000"},
        {30, "31 단계", "\"건장한 청년\" 가능성 0할", "3100000"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.level);
        PanelBoard p([&c] { engine::Prefs::SetInt("Key_InitialUnitLevel", c.level); });
        p.T().OnUtilClick();
        EXPECT_EQ(p.Util("itemSummon", "lblLevel"), c.shown);
        EXPECT_EQ(p.Util("itemSummon", "lblDescription"), c.description);
        EXPECT_EQ(p.Util("itemSummon", "btnUpgrade/lblPrice"), c.price);
    }
}

TEST(UtilPanel, PopulationLevelIsBoughtWithExactGoldAndRefusedWithLess) {
    for (int gold : {10000, 9999}) {
        SCOPED_TRACE(gold);
        PanelBoard p;
        p.T().OnUtilClick();
        PanelBoard::SetGold(gold);
        p.H().Step();
        p.ForgetSound();
        ASSERT_TRUE(p.H().Click(PanelBoard::UtilPath("itemPopulation", "btnUpgrade")));
        const bool bought = gold == 10000;
        EXPECT_EQ(p.Refused(), !bought);
        EXPECT_EQ(PanelBoard::Gold(), bought ? 0 : 9999);
        // The -1 default separates a key that was never written from a stored level 0, so a
        // refusal must not write even the unchanged level.
        EXPECT_EQ(p.H().Store().GetInt("Key_PopulationLevel", -1), bought ? 1 : -1) << "nothing written on refusal";
        EXPECT_EQ(p.H().Label("lblPopulation"), bought ? "인구 0/31" : "인구 0/30");
        EXPECT_EQ(p.Util("itemPopulation", "lblLevel"), bought ? "2 단계" : "1 단계");
        EXPECT_EQ(p.Util("itemPopulation", "lblDescription"),
                  bought ? "다음 수용 가능 인원 32명" : "다음 수용 가능 인원 31명");
        EXPECT_EQ(p.Util("itemPopulation", "btnUpgrade/lblPrice"), bought ? "20000" : "10000");
    }
}

TEST(UtilPanel, APopulationLevelMakesRoomForOneMoreSummon) {
    PanelBoard p;
    PutCards(p, 30);
    // This summon is expected to add nothing, which shows that the limit of 30 is in force before
    // the level is bought.
    p.T().OnSummonClick();
    ASSERT_EQ(p.T().Board->HeroList.size(), 30u) << "the board is full";
    p.T().OnUtilClick();
    PanelBoard::SetGold(10000);
    p.T().OnUpgradePopulationClick(p.H().Find(PanelBoard::UtilPath("itemPopulation", "btnUpgrade")));
    p.T().OnCloseUtil();
    p.T().OnSummonClick();
    EXPECT_EQ(p.T().Board->HeroList.size(), 31u);
    EXPECT_EQ(p.H().Label("lblPopulation"), "인구 31/31");
}

TEST(UtilPanel, SummonLevelPurchaseStopsAtThirty) {
    PanelBoard p([] { engine::Prefs::SetInt("Key_InitialUnitLevel", 29); });
    p.T().OnUtilClick();
    // Exactly the price of the step from 29 to 30: (29 + 1) * 100000.
    PanelBoard::SetGold(3000000);
    p.H().Step();
    ASSERT_TRUE(p.H().Click(PanelBoard::UtilPath("itemSummon", "btnUpgrade")));
    EXPECT_EQ(PanelBoard::Gold(), 0);
    EXPECT_EQ(p.H().Store().GetInt("Key_InitialUnitLevel", -1), 30);
    EXPECT_EQ(p.Util("itemSummon", "btnUpgrade/lblPrice"), "3100000");

    // At the top the reason is told whatever the gold, and nothing is spent.
    for (int gold : {0, 50000000}) {
        SCOPED_TRACE(gold);
        PanelBoard::SetGold(gold);
        p.ForgetSound();
        ASSERT_TRUE(p.H().Click(PanelBoard::UtilPath("itemSummon", "btnUpgrade")));
        EXPECT_EQ(PanelBoard::Gold(), gold);
        EXPECT_EQ(p.H().Store().GetInt("Key_InitialUnitLevel", -1), 30);
        EXPECT_FALSE(p.Refused()) << "no refusal sound of its own";
        EXPECT_EQ(p.Util("itemSummon", "btnUpgrade/lblPrice"), "3100000");
    }
    // The log label may hold other text as well, so the message is searched for inside it, not
    // compared with the whole.
    EXPECT_NE(p.T().LblLog->GetText().find(AtMax), std::string::npos);
}

TEST(UtilPanel, SummonLevelWithTooLittleGoldIsRefused) {
    PanelBoard p;
    p.T().OnUtilClick();
    PanelBoard::SetGold(99999);
    p.ForgetSound();
    p.T().OnUpgradeSummonClick(p.H().Find(PanelBoard::UtilPath("itemSummon", "btnUpgrade")));
    EXPECT_TRUE(p.Refused());
    EXPECT_EQ(PanelBoard::Gold(), 99999);
    EXPECT_FALSE(p.H().Store().HasKey("Key_InitialUnitLevel"));
}

TEST(UtilPanel, SummonLevelTenMakesEverySummonIndexOne) {
    PanelBoard p([] { engine::Prefs::SetInt("Key_InitialUnitLevel", 9); });
    p.T().OnUtilClick();
    PanelBoard::SetGold(1000000);
    p.T().OnUpgradeSummonClick(p.H().Find(PanelBoard::UtilPath("itemSummon", "btnUpgrade")));
    ASSERT_EQ(engine::Prefs::GetInt("Key_InitialUnitLevel", 0), 10);
    // Level 10 names the next better entry at a chance of 0, so no draw can go above index 1. That
    // makes the six summons below predictable although summoning normally involves chance.
    EXPECT_EQ(p.Util("itemSummon", "lblDescription"), "\"건강한 시민\" 가능성 0할");
    p.T().OnCloseUtil();
    for (int i = 0; i < 6; ++i) p.T().OnSummonClick();
    EXPECT_EQ(p.b.Indices(), std::vector<int>(6, 1));
}

TEST(UtilPanel, TheLargestPopulationLevelIsNeverRaisedPastTheStoredRange) {
    PanelBoard p([] { engine::Prefs::SetInt("Key_PopulationLevel", INT_MAX); });
    p.T().OnUtilClick();
    EXPECT_EQ(p.Util("itemPopulation", "lblLevel"), "2147483648 단계");
    // Adding 31 to the level would give 2147483678. The expected 2147483648 is INT_MAX + 1: the
    // present capacity is held at INT_MAX and the next one is counted in a wider type.
    EXPECT_EQ(p.Util("itemPopulation", "lblDescription"), "다음 수용 가능 인원 2147483648명");
    PanelBoard::SetGold(INT_MAX);
    p.ForgetSound();
    // Gold is at its maximum too, so the refusal has to come from the level limit and leave both
    // values as they were.
    p.T().OnUpgradePopulationClick(p.H().Find(PanelBoard::UtilPath("itemPopulation", "btnUpgrade")));
    EXPECT_TRUE(p.Refused());
    EXPECT_EQ(engine::Prefs::GetInt("Key_PopulationLevel", 0), INT_MAX);
    EXPECT_EQ(PanelBoard::Gold(), INT_MAX);
}

// Closings of either panel share one counter; only this panel's closing
// past three shows the advertisement and starts the count again.
TEST(UtilPanel, CloseCounterShowsTheAdOnTheUtilClosingPastThree) {
    struct Case {
        const char* closings;  // u: upgrade panel, t: utility panel, a: arrange button
        int counterAfter;
        int adRequests;
    };
    // In "utuat" the first three closings count to 3, the arrange button makes 4, which requests
    // the ad and resets to 0, and the last closing leaves 1. In "uuuut" the counter passes three
    // on upgrade closings without a request, and the utility closing at 5 makes it.
    const Case table[] = {
        {"uuuu", 4, 0}, {"uuuut", 0, 1}, {"ttt", 3, 0}, {"tttt", 0, 1}, {"utuat", 1, 1}, {"uuaut", 0, 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.closings);
        PanelBoard p;
        for (const char* k = c.closings; *k; ++k) {
            switch (*k) {
                case 'u':
                    p.T().OnOpenUpgradeClick();
                    ASSERT_TRUE(p.H().Click("Popups/pnlUpgrade/btnClose"));
                    break;
                case 't':
                    p.T().OnUtilClick();
                    ASSERT_TRUE(p.H().Click("Popups/pnlUtil/btnClose"));
                    break;
                // The arrange button also closes the panel, and that closing counts like one made
                // with btnClose.
                default:
                    p.T().OnUtilClick();
                    ASSERT_TRUE(p.H().Click("Popups/pnlUtil/btnArrange"));
                    break;
            }
        }
        EXPECT_EQ(p.H().Store().GetInt("Key_UpgradeCloseCount", -1), c.counterAfter);
        EXPECT_EQ(p.H().Logs().Count(NotLoaded), static_cast<size_t>(c.adRequests));
        EXPECT_FALSE(p.H().IsActive("Popups/pnlUtil"));
        EXPECT_FALSE(p.T().Paused);
    }
}

TEST(UtilPanel, ALoadedAdIsShownOnTheDueClosing) {
    // Starting at 3 makes the first closing of this test the fourth, which is the one due to show
    // the ad.
    PanelBoard p([] { engine::Prefs::SetInt("Key_UpgradeCloseCount", 3); });
    game::AdmobManager::Instance();
    p.H().Step();
    ASSERT_TRUE(p.ads.sdk.onInit);
    // The test SDK reports readiness only when the test calls onInit. The ad object is expected
    // after the following frame, and only then can it be marked as loaded, so these steps must
    // keep their order.
    p.ads.sdk.onInit();
    p.H().Step();
    ASSERT_NE(p.ads.sdk.last, nullptr);
    p.ads.sdk.last->loaded = true;
    p.T().OnUtilClick();
    p.T().OnCloseUtil();
    EXPECT_EQ(p.ads.sdk.last->shows, 1);
    EXPECT_EQ(p.H().Store().GetInt("Key_UpgradeCloseCount", -1), 0);
    EXPECT_FALSE(p.H().Logs().Contains(NotLoaded));
    // The next three closings show nothing.
    for (int i = 1; i <= 3; ++i) {
        p.T().OnUtilClick();
        p.T().OnCloseUtil();
    }
    EXPECT_EQ(p.ads.sdk.last->shows, 1);
    EXPECT_EQ(p.H().Store().GetInt("Key_UpgradeCloseCount", -1), 3);
}

}  // namespace
