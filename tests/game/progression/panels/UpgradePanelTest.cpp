/*
 * Checks the upgrade list from its first opening to a purchase and its closing. Opening the panel
 * adds the missing rows beside the scene's row 0 and fills in grade, attack, price and lock from
 * the stored values. A purchase goes through OnUpgradeUnit, which learns the row from the text of
 * its index label, compares the gold with the price, then stores the new level and refreshes the
 * row. Levels are stored from 0 but shown as grades from 1. Tests that listen for a sound call
 * ForgetSound just before the press, so an earlier sound is not taken for its answer.
 */
#include "game/progression/panels/PanelsHarness.h"

#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayout.h"
#include "game/battle/actors/Hero.h"
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using testsupport::panels::PanelBoard;
using testsupport::panels::UpgradeList;

// OnUpgradeUnit takes this label, not a number, so the tests can press a chosen row by handing
// over its lblIndex. The panel must be open first, because rows 1 to 14 do not exist before that.
engine::Text* IndexLabel(PanelBoard& p, int index) {
    return p.H().Find(PanelBoard::RowPath(index, "lblIndex"))->GetComponent<engine::Text>();
}

// Lines ending in `text`, so "create item: 1" does not also count item 10.
size_t LinesEndingWith(PanelBoard& p, const std::string& text) {
    size_t n = 0;
    for (const std::string& line : p.H().Logs().Lines()) n += line.ends_with(text) ? 1 : 0;
    return n;
}

TEST(UpgradePanel, FirstOpeningMakesTheMissingRowsOnce) {
    PanelBoard p;
    // The template list holds 5 entries while 15 rows are expected below, so the number of rows
    // must not be taken from this list's size.
    ASSERT_EQ(p.T().Board->HeroTemplateList.size(), 5u);
    p.T().OnOpenUpgradeClick();
    EXPECT_TRUE(p.H().IsActive("Popups/pnlUpgrade"));
    EXPECT_TRUE(p.T().Paused);
    EXPECT_TRUE(p.H().Logs().Contains("unlocked: -1"));
    EXPECT_EQ(LinesEndingWith(p, "create item: 0"), 0u) << "row 0 is the scene's own";
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* row = p.H().Find(PanelBoard::RowPath(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(p.Row(i, "lblIndex"), std::to_string(i));
        EXPECT_EQ(row->Find("Image")->GetComponent<engine::Image>()->sprite, game::GameManager::GetUnitSprite(i));
        if (i > 0) {
            EXPECT_EQ(LinesEndingWith(p, fmt::format("create item: {0}", i)), 1u);
        }
    }
    EXPECT_EQ(p.H().Find(PanelBoard::RowPath(15)), nullptr);

    engine::GameObject* list = p.H().Find(UpgradeList);
    // Fifteen rows and the comingSoon entry make 16 children. The entry was in the scene before
    // the new rows, so adding rows has to keep it last, at child 15.
    ASSERT_EQ(list->transform.ChildCount(), 16);
    EXPECT_EQ(list->transform.GetChild(15)->gameObject->name, "comingSoon");
    const float rowHeight = p.H().Find(PanelBoard::RowPath(0))->transform.size.y;
    const float spacing = list->GetComponent<engine::VerticalLayout>()->spacing;
    // The comingSoon entry is given the room of a full row, so the content height is 16 times row
    // height plus spacing, not 15.
    EXPECT_FLOAT_EQ(list->transform.size.y, (rowHeight + spacing) * 16.0f);

    p.T().OnCloseUpgrade();
    // Clearing the log limits the zero counts below to the second opening, which has to reuse the
    // rows already made.
    p.H().Logs().Clear();
    p.T().OnOpenUpgradeClick();
    p.H().Step();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(LinesEndingWith(p, fmt::format("create item: {0}", i)), 0u);
    EXPECT_EQ(p.H().Find(UpgradeList)->transform.ChildCount(), 16);
}

TEST(UpgradePanel, LocksFollowTheHighestMadeIndex) {
    // -1 means nothing is made yet and locks all 15 rows, 3 leaves rows 0 to 3 open, and 14 opens
    // the whole list.
    for (int unlocked : {-1, 3, 14}) {
        SCOPED_TRACE(unlocked);
        PanelBoard p([unlocked] { engine::Prefs::SetInt("Key_UnlockedIndex", unlocked); });
        p.T().OnOpenUpgradeClick();
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(p.H().Find(PanelBoard::RowPath(i, "lblLock"))->ActiveSelf(), unlocked < i) << "row " << i;
        }
    }
}

TEST(UpgradePanel, RowsShowGradeAttackAndPrice) {
    struct Case {
        int index, level;
        const char* grade;
        const char* att;
        const char* price;
    };
    // Attack fits 2 * index + 1 + level * (index + 1): index 5 at level 150 gives 11 + 900 = 911.
    // Price fits 100 * (index + 1 + level) up to level 100, and past it that sum is also
    // multiplied by 1 + level / 10000. Index 0 at level 101 gives 10200 * 1.0101 = 10303.02, shown
    // as 10303. Levels 100 and 101 are both listed because the rule changes between them.
    const Case table[] = {
        {0, 0, "등급은 1", "공격력은 1", "100"},
        {14, 0, "등급은 1", "공격력은 29", "1500"},
        {0, 100, "등급은 101", "공격력은 101", "10100"},
        {0, 101, "등급은 102", "공격력은 102", "10303"},
        {5, 150, "등급은 151", "공격력은 911", "15834"},
        {14, 200, "등급은 201", "공격력은 3029", "21930"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.index << " at " << c.level);
        PanelBoard p([&c] { PanelBoard::SetLevel(c.index, c.level); });
        p.T().OnOpenUpgradeClick();
        EXPECT_EQ(p.Row(c.index, "lblLevel"), c.grade);
        EXPECT_EQ(p.Row(c.index, "lblAtt"), c.att);
        EXPECT_EQ(p.Row(c.index, "btnUpgrade/lblPrice"), c.price);
    }
}

TEST(UpgradePanel, PressBuysOneLevelWhenTheGoldSuffices) {
    struct Case {
        int index, level, gold;
        bool bought;
        int goldAfter;
        const char* grade;
        const char* att;
        const char* price;
    };
    // The pairs 100 and 99, and 1100 and 1099, sit on both sides of the price: exact gold buys,
    // one less does not. With 10105 gold at level 100 the price of 10100 leaves 5, and the next
    // price already follows the rule for levels above 100.
    const Case table[] = {
        {0, 0, 100, true, 0, "등급은 2", "공격력은 2", "200"},
        {0, 0, 99, false, 99, "등급은 1", "공격력은 1", "100"},
        {14, 0, 1500, true, 0, "등급은 2", "공격력은 44", "1600"},
        {0, 100, 10105, true, 5, "등급은 102", "공격력은 102", "10303"},
        {3, 7, 1100, true, 0, "등급은 9", "공격력은 39", "1200"},
        {3, 7, 1099, false, 1099, "등급은 8", "공격력은 35", "1100"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.index << " at " << c.level << " with " << c.gold);
        PanelBoard p([&c] { PanelBoard::SetLevel(c.index, c.level); });
        p.T().OnOpenUpgradeClick();
        PanelBoard::SetGold(c.gold);
        p.ForgetSound();
        p.T().OnUpgradeUnit(IndexLabel(p, c.index));
        EXPECT_EQ(PanelBoard::Gold(), c.goldAfter);
        // The default of -1 would reveal a missing key, so a refused press must leave the old
        // level stored, even when that level is 0.
        EXPECT_EQ(p.H().Store().GetInt(fmt::format("Key_UnitLevelFormat{0}", c.index), -1),
                  c.bought ? c.level + 1 : c.level);
        EXPECT_EQ(p.Refused(), !c.bought);
        EXPECT_EQ(p.Row(c.index, "lblLevel"), c.grade);
        EXPECT_EQ(p.Row(c.index, "lblAtt"), c.att);
        EXPECT_EQ(p.Row(c.index, "btnUpgrade/lblPrice"), c.price);
        EXPECT_FALSE(p.H().Logs().Contains("add gold")) << "spending is no grant";
    }
}

TEST(UpgradePanel, FirstRowIsPressedThroughItsScenePath) {
    PanelBoard p;
    p.T().OnOpenUpgradeClick();
    PanelBoard::SetGold(100);
    p.H().Step();
    ASSERT_TRUE(p.H().Click(PanelBoard::RowPath(0, "btnUpgrade")));
    EXPECT_EQ(PanelBoard::Gold(), 0);
    EXPECT_EQ(PanelBoard::Level(0), 1);
    EXPECT_EQ(p.Row(0, "lblLevel"), "등급은 2");
    EXPECT_EQ(p.Row(0, "btnUpgrade/lblPrice"), "200");
    // A made row answers for its own index, not the first row's.
    PanelBoard::SetGold(1500);
    // Index 14 costs 1500 at level 0, exactly the gold given. Row 0 was raised to level 1 above
    // and must stay there.
    p.T().OnUpgradeUnit(IndexLabel(p, 14));
    EXPECT_EQ(PanelBoard::Level(14), 1);
    EXPECT_EQ(PanelBoard::Level(0), 1);
}

TEST(UpgradePanel, ALockedIndexCanStillBeBought) {
    PanelBoard p;
    p.T().OnOpenUpgradeClick();
    // The lock is for display only. The row is confirmed locked first, then the purchase at (9 +
    // 1) * 100 = 1000 goes through.
    ASSERT_TRUE(p.H().Find(PanelBoard::RowPath(9, "lblLock"))->ActiveSelf());
    PanelBoard::SetGold(1000);
    p.T().OnUpgradeUnit(IndexLabel(p, 9));
    EXPECT_EQ(PanelBoard::Level(9), 1);
    EXPECT_EQ(PanelBoard::Gold(), 0);
}

TEST(UpgradePanel, UnreadableIndexDoesNothing) {
    // The texts include trailing letters, a leading space and a number below the first row; a
    // lenient parse could turn "3x" or " 3" into 3 and buy for row 3.
    for (const char* text : {"", "abc", "3x", " 3", "-1"}) {
        SCOPED_TRACE(text);
        PanelBoard p;
        p.T().OnOpenUpgradeClick();
        PanelBoard::SetGold(100000);
        engine::Text* lbl = IndexLabel(p, 3);
        lbl->SetText(text);
        p.ForgetSound();
        p.T().OnUpgradeUnit(lbl);
        EXPECT_EQ(PanelBoard::Gold(), 100000);
        // Silence is required: neither the purchase sound nor the refusal sound, since the press
        // counts as no attempt at all.
        EXPECT_EQ(p.LastSound(), nullptr);
        // The loop starts at -1 so that a level written under the key for index -1 is noticed too.
        for (int i = -1; i < 15; ++i) EXPECT_FALSE(p.H().Store().HasKey(fmt::format("Key_UnitLevelFormat{0}", i)));
    }
}

TEST(UpgradePanel, TheLargestLevelIsNeverRaisedPastTheStoredRange) {
    PanelBoard p([] { PanelBoard::SetLevel(0, INT_MAX); });
    p.T().OnOpenUpgradeClick();
    // The grade is level + 1, which no longer fits an int here, so the text has to be built from a
    // wider type.
    EXPECT_EQ(p.Row(0, "lblLevel"), "등급은 2147483648");
    EXPECT_EQ(p.Row(0, "btnUpgrade/lblPrice"), std::to_string(INT_MAX)) << "the price is held at the largest amount";
    // This gold covers the capped price, so the refusal can come only from the level, which has no
    // room for one more.
    PanelBoard::SetGold(INT_MAX);
    p.ForgetSound();
    p.T().OnUpgradeUnit(IndexLabel(p, 0));
    EXPECT_TRUE(p.Refused());
    EXPECT_EQ(PanelBoard::Level(0), INT_MAX);
    EXPECT_EQ(PanelBoard::Gold(), INT_MAX);
}

TEST(UpgradePanel, TheEffectPlaysItsBurstAndItsSoundOnlyWithSoundOn) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        PanelBoard p([soundOn] { engine::Prefs::SetBool("Key_SoundOn", soundOn); });
        p.T().OnOpenUpgradeClick();
        p.H().Step();
        engine::GameObject* btn = p.H().Find(PanelBoard::RowPath(2, "btnUpgrade"));
        // The button already has children such as its price label, so the sparks are detected by
        // growth over this count.
        const int before = btn->transform.ChildCount();
        PanelBoard::SetGold(300);
        p.T().OnUpgradeUnit(IndexLabel(p, 2));
        ASSERT_EQ(PanelBoard::Level(2), 1);
        EXPECT_GT(btn->transform.ChildCount(), before) << "sparks";
        EXPECT_EQ(btn->GetComponent<engine::AudioSource>()->IsPlaying(), soundOn);
        // The other rows stay quiet.
        EXPECT_FALSE(p.H().Find(PanelBoard::RowPath(1, "btnUpgrade"))->GetComponent<engine::AudioSource>()->IsPlaying());
    }
}

TEST(UpgradePanel, ANewLevelReachesTheNextCard) {
    PanelBoard p;
    p.T().OnOpenUpgradeClick();
    PanelBoard::SetGold(400);
    engine::GameObject* before = p.T().SummonCard(1, true);
    p.T().OnUpgradeUnit(IndexLabel(p, 1));
    engine::GameObject* after = p.T().SummonCard(1, true);
    // Attack is fixed when the card is summoned. The card made before the purchase keeps 2 * 1 + 1
    // = 3, and the one made after it gets two more for level 1.
    EXPECT_EQ(before->GetComponent<game::Hero>()->ATT, 3);
    EXPECT_EQ(after->GetComponent<game::Hero>()->ATT, 5);
}

TEST(UpgradePanel, ClosingCountsButNeverShowsTheAd) {
    PanelBoard p;
    // Six closings go well past three, the point after which closing the utility panel would ask
    // for the ad. Here the counter just keeps rising.
    for (int i = 1; i <= 6; ++i) {
        p.T().OnOpenUpgradeClick();
        ASSERT_TRUE(p.H().Click("Popups/pnlUpgrade/btnClose"));
        EXPECT_EQ(p.H().Store().GetInt("Key_UpgradeCloseCount", -1), i);
    }
    EXPECT_FALSE(p.H().Logs().Contains("Ads inter not loaded so LoadRewarded"));
    EXPECT_FALSE(p.T().Paused);
}

}  // namespace
