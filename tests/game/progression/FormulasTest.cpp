/*
 * Pins the numbers of the game's economy: prices, rewards, attack and summon chances from
 * Formulas, the saturating arithmetic of GoldMath, and how gold and stored levels show up on the
 * battle board. The Formulas tests call static functions and need no setup. The Gold tests build a
 * BoardHarness, and those that depend on stored values hand it a lambda that writes the prefs.
 */
#include "game/battle/board/BoardHarness.h"

#include "game/ui/DestroyAfterSecond.h"

#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/progression/Formulas.h"
#include "game/progression/GoldMath.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using game::Formulas;
using testsupport::BoardHarness;

TEST(Formulas, UpgradePriceCurve) {
    struct Case {
        int index, level, price;
    };
    // The values fit 100 * (index + level + 1), raised by level / 100 percent once the level is
    // past 100. For {0, 101} that is 10200 plus 1.01 percent, 10303.02, cut to 10303; level 100
    // itself has no surcharge yet.
    const Case table[] = {
        {0, 0, 100},       {0, 1, 200},       {14, 0, 1500},     {0, 100, 10100},     {0, 101, 10303},
        {14, 101, 11717},  {5, 150, 15834},   {14, 200, 21930},  {0, 1000, 110110},   {14, 1000, 111650},
        {3, 100, 10400},   {-1, 0, 0},
    };
    for (const Case& c : table) {
        EXPECT_EQ(Formulas::UpgradePrice(c.index, c.level), c.price) << c.index << "/" << c.level;
    }
}

TEST(Formulas, UpgradePricePastThirtyTwoBitProductsKeepsGrowing) {
    // For index 14 the base price times the level outgrows a 32-bit int at level 4627 (464200 *
    // 4627 = 2147853400), inside this range; a wrapped product would break the steady rise.
    int previous = Formulas::UpgradePrice(14, 4600);
    for (int level = 4601; level < 4700; ++level) {
        const int price = Formulas::UpgradePrice(14, level);
        ASSERT_GT(price, previous) << level;
        previous = price;
    }
    EXPECT_EQ(Formulas::UpgradePrice(14, std::numeric_limits<int>::max() / 2), std::numeric_limits<int>::max());
}

TEST(Formulas, AttackPricesRewardsAndPopulation) {
    EXPECT_EQ(Formulas::Att(0, 0), 1);
    EXPECT_EQ(Formulas::Att(14, 0), 29);
    EXPECT_EQ(Formulas::Att(3, 10), 47);
    EXPECT_EQ(Formulas::PopulationUpgradePrice(0), 10000);
    EXPECT_EQ(Formulas::PopulationUpgradePrice(2), 30000);
    EXPECT_EQ(Formulas::SummonUpgradePrice(0), 100000);
    EXPECT_EQ(Formulas::SummonUpgradePrice(29), 3000000);
    // The 30 steps cost 100000 * (1 + 2 + ... + 30) = 100000 * 465, which still fits an int.
    int all = 0;
    for (int level = 0; level < 30; ++level) all += Formulas::SummonUpgradePrice(level);
    EXPECT_EQ(all, 46500000);
    EXPECT_EQ(Formulas::MaxPopulation(0), 30);
    EXPECT_EQ(Formulas::GoldTeethReward(4), 500);
    EXPECT_EQ(Formulas::UnlockReward(4), 5000);
}

TEST(Formulas, SummonLevels) {
    struct Case {
        int level, unit, chance;
    };
    // The tens of the level give the unit, counted from 1, and the last digit the chance: level 19
    // is unit 2 with chance 9.
    for (const Case& c : {Case{0, 1, 0}, Case{5, 1, 5}, Case{10, 2, 0}, Case{15, 2, 5}, Case{19, 2, 9},
                          Case{30, 4, 0}}) {
        EXPECT_EQ(Formulas::SummonPossibleUnit(c.level), c.unit) << c.level;
        EXPECT_EQ(Formulas::SummonPossibility(c.level), c.chance) << c.level;
    }
    EXPECT_EQ(Formulas::SummonIndex(0, 0), 0);
    // A roll below the chance gives the next unit up: at level 19, roll 8 gives index 2, while
    // roll 9 stays at index 1.
    EXPECT_EQ(Formulas::SummonIndex(19, 8), 2);
    EXPECT_EQ(Formulas::SummonIndex(19, 9), 1);
    EXPECT_EQ(Formulas::SummonIndex(30, 0), 3);
}

TEST(Formulas, UnitNames) {
    EXPECT_EQ(Formulas::UnitName(0), "약한 시민");
    EXPECT_EQ(Formulas::UnitName(9), "국가대표");
    EXPECT_EQ(Formulas::UnitName(14), "간닲");
    // Just outside 0 to 14, on either side, a general name comes back.
    EXPECT_EQ(Formulas::UnitName(15), "시민");
    EXPECT_EQ(Formulas::UnitName(-1), "시민");
}

TEST(Formulas, TripleRewardAndSaturatingAmounts) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    EXPECT_EQ(Formulas::TripleReward(Formulas::GoldTeethReward(4)), 1500);
    EXPECT_EQ(Formulas::TripleReward(Formulas::UnlockReward(4)), 15000);
    EXPECT_EQ(Formulas::TripleReward(Max / 2), Max);
    struct Case {
        int a, b, sum, difference, product;
    };
    // Results past either end stop at that end. For Min * -1 the true product is Max + 1, so it
    // stops at Max.
    const Case table[] = {
        {2, 3, 5, -1, 6},
        {Max, 1, Max, Max - 1, Max},
        {Min, 1, Min + 1, Min, Min},
        {Min, -1, Min, Min + 1, Max},
        {Max, Max, Max, 0, Max},
    };
    for (const Case& c : table) {
        EXPECT_EQ(game::GoldMath::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(game::GoldMath::Sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(game::GoldMath::Mul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
    EXPECT_FALSE(game::GoldMath::CanRaise(Max));
    EXPECT_TRUE(game::GoldMath::CanRaise(Max - 1));
}

TEST(Gold, AddGoldStoresLogsAndFliesATextThatExpires) {
    BoardHarness b;
    // Drops what was logged while the board was set up, so the count of 2 below belongs to the two
    // grants alone.
    b.h.Logs().Clear();
    b.T().AddGold(1000);
    b.T().AddGold(500);
    EXPECT_EQ(b.h.Store().GetInt("Key_Gold", 0), 1500);
    EXPECT_EQ(b.h.Logs().Count("add gold"), 2u);
    // The label counts up to the purse, it does not jump.
    EXPECT_EQ(b.h.Label("lblGold"), "0");
    EXPECT_NE(b.h.Find("goldToText(Clone)"), nullptr);
    EXPECT_NE(b.h.Find("goldToText(Clone)")->GetComponent<game::DestroyAfterSecond>(), nullptr);
    b.h.StepSeconds(0.25);
    EXPECT_EQ(b.h.Label("lblGold"), "1000");
    b.h.StepSeconds(1.35);
    EXPECT_EQ(b.h.Find("goldToText(Clone)"), nullptr);
    b.h.StepSeconds(5.0);
    EXPECT_EQ(b.h.Label("lblGold"), "1500");
}

TEST(Gold, GrantNeverWrapsThePurse) {
    // The purse starts 10 short of the int maximum, so a plain addition of 1000 would overflow.
    BoardHarness b([] { engine::Prefs::SetInt(game::Consts::Key_Gold, std::numeric_limits<int>::max() - 10); });
    b.T().AddGold(1000);
    EXPECT_EQ(game::DataManager::Instance()->Gold(), std::numeric_limits<int>::max());
}

TEST(Gold, LevelAndPopulationReadTheStore) {
    BoardHarness b([] {
        engine::Prefs::SetInt("Key_UnitLevelFormat7", 12);
        engine::Prefs::SetInt("Key_UnitLevelFormat20", 4);
        engine::Prefs::SetInt(game::Consts::Key_PopulationLevel, 3);
        engine::Prefs::SetInt(game::Consts::Key_CurrentStage, 2);
    });
    EXPECT_EQ(b.T().GetLevel(7), 12);
    EXPECT_EQ(b.T().GetLevel(8), 0);
    // Past the highest index the key is formatted on the spot, not looked up.
    EXPECT_EQ(b.T().GetLevel(20), 4);
    EXPECT_EQ(b.T().HeroAttack(game::HeroKind(7)), game::Formulas::Att(7, 12));
    // The base of 30 plus the stored population level 3; the reward below is 100 * (2 + 1) for
    // stage 2.
    EXPECT_EQ(b.T().GetCurrentMaxPopulation(), 33);
    EXPECT_EQ(b.T().GetGoldTeethReward(), 300);
}

}  // namespace
