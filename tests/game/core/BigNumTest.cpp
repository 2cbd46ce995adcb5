/*
 * Checks a number kept as base-1000 groups, lowest first, against plain 64-bit arithmetic and
 * against hand-worked tables. Two helpers carry most of the weight: ValueOf turns groups back into
 * an integer and IsNormal checks their shape, so the random tests can compare after each step with
 * no expected groups written out. The later tests set the groups directly to tell members that
 * normalise from members that take a list as it stands, and then send numbers through their save
 * text and back. Refusals are observed through a log capture, which has to exist before the call
 * that is refused.
 */
#include "game/core/BigNum.h"

#include "game/core/CoreTestFixture.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace game::coretest {
namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

class BigNumTest : public CoreTest {};

// The exact value of groups that fit 64 bits (the checks keep to three groups).
int64_t ValueOf(const BigNum::Groups& groups) {
    // Horner's rule from the top group down: {345, 12} gives 12, then 12 * 1000 + 345 = 12345.
    // Signed groups need no special case, as {-500, -1} gives -1000 - 500 = -1500.
    int64_t value = 0;
    // The index is unsigned, so it is tested before it is lowered; a test of i >= 0 would hold
    // forever. An empty list skips the loop and gives 0.
    for (size_t i = groups.size(); i-- > 0;) value = value * 1000 + groups[i];
    return value;
}

// Every group in -999..999, all non-zero groups of one sign, no zero on top.
::testing::AssertionResult IsNormal(const BigNum& num) {
    const auto& g = num.numbers;
    // This has to come first, because back() on an empty list is undefined.
    if (g.empty()) return ::testing::AssertionFailure() << "no groups";
    if (g.size() > 1 && g.back() == 0) return ::testing::AssertionFailure() << "zero on top: " << num.GetNumForSave();
    for (int v : g) {
        if (v < -999 || v > 999) return ::testing::AssertionFailure() << "group out of range: " << num.GetNumForSave();
        // The top group sets the sign. The check above has already ruled out a zero there for
        // longer lists, and a lone 0 is skipped by v != 0.
        if (v != 0 && (v < 0) != (g.back() < 0)) return ::testing::AssertionFailure() << "mixed signs: " << num.GetNumForSave();
    }
    return ::testing::AssertionSuccess();
}

// `value` at group `unit`, zeros below.
std::vector<int> AtUnit(int unit, int value) {
    // Unit n is index n, so n + 1 groups are needed: AtUnit(2, 5) is {0, 0, 5}, which is five
    // million.
    std::vector<int> groups(static_cast<size_t>(unit) + 1, 0);
    groups.back() = value;
    return groups;
}

// The adds are applied in order to a new number. The groups are listed lowest first, so 12345 is
// written {345, 12}.
struct Case {
    const char* what;
    std::vector<std::pair<int, int>> adds;  // amount, unit
    std::vector<int> groups;
    std::string expression;
    bool zeroOrUnder;
};

TEST_F(BigNumTest, AdditionsNormaliseAndDisplay) {
    // The text is the top group, a dot, the hundreds digit of the group below and the unit's
    // suffix, cut and not rounded: {345, 12} gives 12, then 345 / 100 = 3, so "12.3k". Suffixes
    // repeat every 26 units with one more letter: k is unit 1, kk is 27 and kkk is 53. The row
    // with three adds passes through 111619039 and ends at 866039, which is {39, 866}.
    const std::vector<Case> cases = {
        {"new number", {}, {0}, "0", true},
        {"add 5", {{5, 0}}, {5}, "5", false},
        {"largest single group", {{999, 0}}, {999}, "999", false},
        {"add 1001", {{1001, 0}}, {1, 1}, "1.0k", false},
        {"add 12345", {{12345, 0}}, {345, 12}, "12.3k", false},
        {"add 1234567", {{1234567, 0}}, {567, 234, 1}, "1.2m", false},
        {"group reaching 1000 carries", {{600, 0}, {400, 0}}, {0, 1}, "1.0k", false},
        {"add a million at once", {{1000000, 0}}, {0, 0, 1}, "1.0m", false},
        {"fall to a multiple of 1000", {{1500, 0}, {-500, 0}}, {0, 1}, "1.0k", false},
        {"negative group is borrowed away", {{2000, 0}, {-10, 0}}, {990, 1}, "1.9k", false},
        {"damage past the hit points", {{1500, 0}, {-1600, 0}}, {-100}, "-100", true},
        {"negative with two groups", {{-1500, 0}}, {-500, -1}, "-1.5k", true},
        {"never rounds", {{1000000, 0}, {-1, 0}}, {999, 999}, "999.9k", false},
        {"never rounds, one add", {{999999, 0}}, {999, 999}, "999.9k", false},
        {"999,999 then 1", {{999999, 0}, {1, 0}}, {0, 0, 1}, "1.0m", false},
        {"big hit then bigger damage", {{1315658, 0}, {-1316580, 0}}, {-922}, "-922", true},
        {"1,999 is cut", {{1999, 0}}, {999, 1}, "1.9k", false},
        {"back to exactly zero", {{1234, 0}, {-1234, 0}}, {0}, "0", true},
        {"negative single group", {{-5, 0}}, {-5}, "-5", true},
        {"add at unit 2", {{5, 2}}, {0, 0, 5}, "5.0m", false},
        {"zero at a high unit adds nothing", {{0, 5}}, {0}, "0", true},
        {"suffix b", {{1, 3}}, {0, 0, 0, 1}, "1.0b", false},
        {"suffix A", {{1, 4}}, {0, 0, 0, 0, 1}, "1.0A", false},
        {"suffix W", {{1, 26}}, AtUnit(26, 1), "1.0W", false},
        {"suffix kk", {{2, 27}}, AtUnit(27, 2), "2.0kk", false},
        {"suffix mm", {{1, 28}}, AtUnit(28, 1), "1.0mm", false},
        {"suffix bb", {{1, 29}}, AtUnit(29, 1), "1.0bb", false},
        {"suffix AA", {{1, 30}}, AtUnit(30, 1), "1.0AA", false},
        {"suffix WW", {{1, 52}}, AtUnit(52, 1), "1.0WW", false},
        {"suffix kkk", {{1, 53}}, AtUnit(53, 1), "1.0kkk", false},
        // A carry during the walk must not leave mixed signs behind.
        {"negative plus a higher unit", {{-2500005, 0}, {2000, 1}}, {-5, -500}, "-500.0k", true},
        {"positive minus a higher unit", {{-2276961, 0}, {113896, 1}, {-110753, 1}}, {39, 866}, "866.0k", false},
        // Sums past the 32-bit range are exact.
        {"two int maxima", {{IntMax, 0}, {IntMax, 0}}, {294, 967, 294, 4}, "4.2b", false},
        {"int minimum", {{IntMin, 0}}, {-648, -483, -147, -2}, "-2.1b", true},
        {"int maximum at a group holding 999", {{999, 0}, {IntMax, 0}}, {646, 484, 147, 2}, "2.1b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BigNum num;
        for (auto [amount, unit] : c.adds) num.AddNum(amount, unit);
        // The groups are copied into a vector so that they compare with the table's lists whatever
        // container Groups is.
        EXPECT_EQ(std::vector<int>(num.numbers.begin(), num.numbers.end()), c.groups);
        EXPECT_EQ(num.GetExpression(), c.expression);
        // ToString and the fmt formatter have to give the same text as GetExpression, so a change
        // to one must reach all three.
        EXPECT_EQ(num.ToString(), c.expression);
        EXPECT_EQ(fmt::format("{}", num), c.expression);
        EXPECT_EQ(num.IsZeroOrUnder(), c.zeroOrUnder);
        EXPECT_TRUE(IsNormal(num));
    }
}

TEST_F(BigNumTest, RandomAdditionsStayExactAndNormal) {
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> anyInt(IntMin, IntMax);
    std::uniform_int_distribution<int> small(-5000, 5000);
    std::uniform_int_distribution<int> unitDraw(0, 2);
    for (int round = 0; round < 2000; ++round) {
        BigNum num;
        int64_t expected = 0;
        for (int step = 0; step < 6; ++step) {
            // Even rounds stay at unit 0, where carries come from the size of the amounts; odd
            // rounds also start at units 1 and 2, so a carry can meet groups that are already
            // filled.
            const int unit = round % 2 == 0 ? 0 : unitDraw(rng);
            const int amount = step % 2 == 0 ? anyInt(rng) : small(rng);
            // The weight is 64 bits wide, which widens the product too. The largest single step is
            // about 2.1e9 * 1e6 = 2.1e15, so six steps stay far below the 64-bit limit of about
            // 9.2e18.
            const int64_t weight = unit == 0 ? 1 : unit == 1 ? 1000 : 1000000;
            if (step % 3 == 2) {
                // The amount may be the smallest int, whose negation does not fit an int, so
                // subtracting cannot simply add -amount in 32 bits.
                num.SubtractNum(amount, unit);
                expected -= amount * weight;
            } else {
                num.AddNum(amount, unit);
                expected += amount * weight;
            }
            // The shape is checked after each step and not just at the end, since a later add
            // could tidy up a bad intermediate list.
            ASSERT_TRUE(IsNormal(num));
            ASSERT_EQ(ValueOf(num.numbers), expected);
            ASSERT_EQ(num.IsZeroOrUnder(), expected <= 0);
        }
        // The display is the top group, the next digit, the suffix.
        if (num.numbers.size() >= 2) {
            const auto& g = num.numbers;
            // The top group already prints the sign, so the digit below it is taken without one:
            // {-500, -1} gives "-1", then 500 / 100 = 5, so "-1.5k".
            const std::string expectedText = fmt::format("{}.{}{}", g.back(), std::abs(g[g.size() - 2]) / 100,
                                                         BigNum::GetUnitStr(static_cast<int>(g.size() - 1)));
            ASSERT_EQ(num.GetExpression(), expectedText);
        }
    }
}

TEST_F(BigNumTest, NumbersAddSubtractAndCompareByValue) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> draw(-3000000, 3000000);
    for (int round = 0; round < 2000; ++round) {
        const int a = draw(rng);
        // Each fifth round compares equal values, which two draws from six million would hardly
        // ever produce.
        const int b = round % 5 == 0 ? a : draw(rng);
        BigNum x(a);
        const BigNum y(b);
        // Gives 1, 0 or -1 for bigger, equal or smaller. Swapping the two numbers must flip the
        // sign, which the second check below relies on.
        const int expectedOrder = (a > b) - (a < b);
        ASSERT_EQ(x.IsBiggerThanThis(y), expectedOrder) << a << " vs " << b;
        ASSERT_EQ(y.IsBiggerThanThis(x), -expectedOrder) << b << " vs " << a;

        x.AddNum(y);
        ASSERT_TRUE(IsNormal(x));
        ASSERT_EQ(ValueOf(x.numbers), int64_t{a} + b);
        // The first subtraction undoes the add and returns to a, the second gives a - b, so both
        // directions are checked on one object that has already carried.
        x.SubtractNum(y);
        x.SubtractNum(y);
        ASSERT_TRUE(IsNormal(x));
        ASSERT_EQ(ValueOf(x.numbers), int64_t{a} - b);
    }

    // Here the operand is the object being changed, so its groups must not be read after they are
    // overwritten: 600 + 600 = 1200 is {200, 1}, and taking itself away leaves a single 0.
    BigNum self(600);
    self.AddNum(self);
    EXPECT_EQ(self.numbers, (BigNum::Groups{200, 1}));
    self.SubtractNum(self);
    EXPECT_EQ(self.numbers, BigNum::Groups{0});

    // More groups is the smaller number when negative.
    EXPECT_EQ(BigNum(-1000000).IsBiggerThanThis(BigNum(5)), -1);
    EXPECT_EQ(BigNum(-1000000).IsBiggerThanThis(BigNum(-5)), -1);
    EXPECT_EQ(BigNum(0).IsBiggerThanThis(BigNum(-1000)), 1);
}

TEST_F(BigNumTest, ConstructionCopiesAndResets) {
    // A float is cut toward zero, held to the int range and read as 0 when it is not a number. The
    // range has to be checked before the cast, because converting a float that does not fit an int
    // is undefined in C++.
    EXPECT_EQ(BigNum(1.9f).numbers, BigNum::Groups{1});
    EXPECT_EQ(BigNum(-1.9f).numbers, BigNum::Groups{-1});
    EXPECT_EQ(BigNum(3e9f).numbers, BigNum(IntMax).numbers);
    EXPECT_EQ(BigNum(-3e9f).numbers, BigNum(IntMin).numbers);
    EXPECT_EQ(BigNum(std::nanf("")).numbers, BigNum::Groups{0});

    // SetNum copies the groups as they are; the copy constructor normalises.
    BigNum raw;
    // A list that no add would leave: 1500 is over the group limit and the top is zero, yet its
    // value is still 1500.
    raw.numbers = {1500, 0};
    BigNum set;
    set.SetNum(raw);
    EXPECT_EQ(set.numbers, (BigNum::Groups{1500, 0}));
    // 1500 leaves 500 and carries 1 into the group above, giving {500, 1}.
    EXPECT_EQ(BigNum(raw).numbers, (BigNum::Groups{500, 1}));
    // Readers take a hand-made list at its value.
    EXPECT_EQ(raw.GetExpression(), "1.5k");
    EXPECT_FALSE(raw.IsZeroOrUnder());
    // The top group is 0 but the value is 5, so looking at the top alone would give the wrong
    // answer.
    raw.numbers = {5, 0};
    EXPECT_FALSE(raw.IsZeroOrUnder());
    raw.numbers.clear();
    EXPECT_TRUE(raw.IsZeroOrUnder());
    EXPECT_EQ(raw.GetExpression(), "0");
    // Adding nothing to an empty list still puts back the one group that a normal number must
    // have.
    raw.AddNum(0);
    EXPECT_EQ(raw.numbers, BigNum::Groups{0});

    set.resetNum();
    EXPECT_EQ(set.numbers, BigNum::Groups{0});
    set.numbers = {7, 0, 0};
    set.RemoveUnusedHigherZero();
    EXPECT_EQ(set.numbers, BigNum::Groups{7});
    // Zeros are dropped from the top down, but the last group stays even when it is 0.
    set.numbers = {0, 0};
    set.RemoveUnusedHigherZero();
    EXPECT_EQ(set.numbers, BigNum::Groups{0});
    // The value is 1000 - 1 = 999: the low group borrows from the one above, which falls to 0 and
    // is dropped.
    set.numbers = {-1, 1};
    set.Arrange();
    EXPECT_EQ(set.numbers, BigNum::Groups{999});

    // A unit out of range adds nothing and is logged.
    engine::LogCapture log;
    BigNum refused(5);
    refused.AddNum(1, -1);
    // The first unit past the top one. Together with the negative unit above it accounts for the
    // two log lines counted below.
    refused.AddNum(1, BigNum::MaxUnit + 1);
    EXPECT_EQ(refused.numbers, BigNum::Groups{5});
    EXPECT_EQ(log.Count("outside"), 2u);
}

TEST_F(BigNumTest, ZeroBasedGroups) {
    // Digits are padded to at least three, not counting the sign, so -5 becomes "-005" while 1500
    // is left whole. With the sign removed, the smallest int gives 2147483648, which is one more
    // than an int can hold, so the magnitude needs a wider type.
    const struct {
        int num;
        bool removeNegative;
        const char* text;
    } cases[] = {
        {5, false, "005"},   {45, false, "045"},  {345, false, "345"}, {0, false, "000"},
        {-5, false, "-005"}, {-45, true, "045"},  {1500, false, "1500"},
        {IntMin, false, "-2147483648"},          {IntMin, true, "2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigNum::GetZeroBaseNum(c.num, c.removeNegative), c.text) << c.num;
    EXPECT_EQ(BigNum::GetUnitStr(0), "");
}

TEST_F(BigNumTest, TextFormRoundTripsAndRefusesBadText) {
    BigNum num(12345);
    // The saved text joins the groups with dots, lowest first and without padding. Each group
    // keeps its own sign, so -1500 is "-500.-1".
    EXPECT_EQ(num.GetNumForSave(), "345.12");
    EXPECT_EQ(num.GetFullNumberStringByCommaSplit(), "345.12");
    EXPECT_EQ(BigNum(-1500).GetNumForSave(), "-500.-1");
    EXPECT_EQ(BigNum().GetNumForSave(), "0");

    std::mt19937 rng(3);
    std::uniform_int_distribution<int> draw(IntMin, IntMax);
    for (int i = 0; i < 500; ++i) {
        BigNum original(draw(rng));
        // The second draw lands at unit 0, 1 or 2, so the texts vary in length as well as in sign.
        original.AddNum(draw(rng), i % 3);
        const BigNum back(original.GetNumForSave());
        ASSERT_EQ(back.numbers, original.numbers) << original.GetNumForSave();
    }

    // Hand-edited text is carried into normal form.
    EXPECT_EQ(BigNum("5000.3").numbers, (BigNum::Groups{0, 8}));
    EXPECT_EQ(BigNum("5.0.0").numbers, BigNum::Groups{5});
    EXPECT_EQ(BigNum("+7").numbers, BigNum::Groups{7});
    EXPECT_EQ(BigNum(static_cast<const char*>(nullptr)).numbers, BigNum::Groups{0});
    EXPECT_EQ(BigNum("").numbers, BigNum::Groups{0});

    engine::LogCapture log;
    // A part must be a whole int with nothing before or after it; "99999999999" is all digits but
    // does not fit one. The setter returns false and leaves the old 42 alone, so the whole text
    // has to be accepted before the groups are replaced, while the constructor falls back to 0.
    for (const char* bad : {"abc", "1..2", "1.", ".1", "1.x", "99999999999", "1 ", "-", "--1", "0x10"}) {
        BigNum kept(42);
        EXPECT_FALSE(kept.SetNumFromFullNumberByCommaSplitString(bad)) << bad;
        EXPECT_EQ(kept.numbers, BigNum::Groups{42}) << bad;
        EXPECT_EQ(BigNum(bad).numbers, BigNum::Groups{0}) << bad;
    }
    // Ten texts are each tried twice, and the check asks for a lower bound only.
    EXPECT_GE(log.Count("not a number text"), 10u);
}

}  // namespace
}  // namespace game::coretest
