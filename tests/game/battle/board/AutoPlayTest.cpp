/*
 * Checks the once-a-second tick that plays the board by itself, along with the timed double speed
 * and the countdown text. A tick summons a card while there is stock and room, and otherwise looks
 * for a pair to merge. Two clocks matter: steps advance game time and make ticks run, while the
 * harness clock decides when bought time ends, so tests move it by hand.
 */
#include "game/battle/board/BoardHarness.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/TimeManager.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using testsupport::BoardHarness;
using game::Consts;

// Auto play with a stock that never refills by itself during the test.
struct AutoBoard {
    // The harness is built first, with the caller's preparation, and only then are the 20 minutes
    // and the stock set on the running board.
    explicit AutoBoard(int stock, std::function<void()> prepare = {}) : b(std::move(prepare)) {
        game::TimeManager::AddTime(Consts::Key_AutoPlayTimeLeft, 20);
        b.T().SummonStockFullTime = 1000.0f;
        b.T().SummonStockCount = stock;
    }
    // Runs game time until the next one-second tick has run.
    void Tick() { b.h.StepSeconds(1.0); }
    BoardHarness b;
};

TEST(AutoPlay, WithoutTimeTheTickHidesTheCountdownAndDoesNothing) {
    BoardHarness b;
    b.h.StepSeconds(3.0);
    EXPECT_FALSE(b.h.IsActive("lblAutoTimeLeft"));
    EXPECT_FALSE(b.T().IsAutoPlayOn());
    EXPECT_TRUE(b.T().Board->HeroList.empty());
}

// The two cards of index 1 could merge from the start, but summoning goes first: after three ticks
// there are 5 cards, the stock is 0 and the pair is still there.
TEST(AutoPlay, EachTickSummonsOnceWhileStockAndRoomLast) {
    AutoBoard a(3);
    a.b.Put(1, {100.0f, 300.0f});
    a.b.Put(1, {300.0f, 300.0f});
    for (int tick = 1; tick <= 3; ++tick) {
        a.Tick();
        EXPECT_EQ(a.b.T().Board->HeroList.size(), static_cast<size_t>(2 + tick));
        EXPECT_EQ(a.b.T().SummonStockCount, 3 - tick);
        EXPECT_EQ(a.b.Indices()[0], 1) << "no merge on a summoning tick";
    }
    EXPECT_TRUE(a.b.h.IsActive("lblAutoTimeLeft"));
}

TEST(AutoPlay, MergeSearchTakesTheFirstCardsFirstPair) {
    AutoBoard a(0);
    // The first card, a 5, finds its partner at the far end and wins over the adjacent 2s. Both 5s
    // leave the list and the new 6 goes to its end.
    for (int index : {5, 2, 2, 5}) a.b.Put(index, {100.0f + 100.0f * static_cast<float>(index), 300.0f});
    const float before = a.b.T().SummonStockTimeElapsed();
    a.Tick();
    // The merge is not finished within the tick, so the board gets a little more time before it is
    // read.
    a.b.h.StepSeconds(0.4);
    EXPECT_EQ(a.b.Indices(), std::vector<int>({2, 2, 6}));
    // The empty stock was tapped on the way.
    EXPECT_GT(a.b.T().SummonStockTimeElapsed() - before, 0.47f);
}

// Index 14 has nothing above it to merge into, and 3 and 7 have no partner, so the order stays as
// it was.
TEST(AutoPlay, PairsOfTheHighestIndexAreNeverMerged) {
    AutoBoard a(0);
    for (int index : {14, 3, 14, 7}) a.b.Put(index, {100.0f + 40.0f * static_cast<float>(index), 300.0f});
    a.Tick();
    a.b.h.StepSeconds(0.4);
    EXPECT_EQ(a.b.Indices(), std::vector<int>({14, 3, 14, 7}));
}

TEST(AutoPlay, FullBoardOnlyMerges) {
    AutoBoard a(5);
    // Thirty cards fill the board, so the stock of 5 stays untouched. The two 4s come first and
    // become one 5: 30 - 2 + 1 = 29. The many 0s are left, as one tick makes one merge.
    for (int i = 0; i < 30; ++i) a.b.Put(i == 0 || i == 1 ? 4 : 0, {100.0f, 300.0f});
    a.Tick();
    a.b.h.StepSeconds(0.4);
    EXPECT_EQ(a.b.T().SummonStockCount, 5);
    EXPECT_EQ(a.b.T().Board->HeroList.size(), 29u);
    EXPECT_EQ(a.b.Indices().back(), 5);
}

TEST(AutoPlay, OpenPopupStopsAutoPlayButNotTheCountdown) {
    AutoBoard a(3);
    // Stock and room are both there, so only the open panel can be what holds the summons back.
    a.b.T().ShowPanel(a.b.h.Find("Popups/pnlSetting"));
    a.Tick();
    a.Tick();
    EXPECT_TRUE(a.b.T().Board->HeroList.empty());
    EXPECT_TRUE(a.b.h.IsActive("lblAutoTimeLeft"));
}

TEST(AutoPlay, TimeButtonAddsTwentyMinutesAndLocksUntilTheyRunOut) {
    BoardHarness b;
    b.T().OnAutoClick();
    EXPECT_TRUE(b.T().Paused);
    EXPECT_TRUE(b.h.IsActive("Popups/pnlAuto"));
    auto* ads = b.h.Find("Popups/pnlAuto/btnAds")->GetComponent<engine::Button>();
    EXPECT_TRUE(ads->interactable);

    b.h.Step();
    ASSERT_TRUE(b.h.Click("Popups/pnlAuto/btnAds"));
    // The wall clock moves on while the game runs.
    b.h.Clock().Advance(std::chrono::milliseconds(400));
    b.h.StepSeconds(1.0);
    EXPECT_TRUE(b.T().IsAutoPlayOn());
    // Parts of a second are cut off, not rounded: 1199.6 s left reads as 00:19:59. The text is
    // refreshed although the popup has paused the battle.
    EXPECT_EQ(b.h.Label("lblAutoTimeLeft"), "00:19:59");
    // The Korean words in front mean "time left".
    EXPECT_EQ(b.h.Label("Popups/pnlAuto/lblTimeLeft"), "남은 시간: 00:19:59");
    EXPECT_FALSE(ads->interactable);
    EXPECT_TRUE(b.h.IsActive("Popups/pnlAuto"));

    // Past the 20 minutes bought; the next tick notices it, hides the countdown and unlocks the
    // button.
    b.h.Clock().Advance(std::chrono::minutes(21));
    b.h.StepSeconds(1.0);
    EXPECT_FALSE(b.T().IsAutoPlayOn());
    EXPECT_FALSE(b.h.IsActive("lblAutoTimeLeft"));
    EXPECT_TRUE(ads->interactable);
}

TEST(FastPlay, FollowsTheStoredEndMoment) {
    BoardHarness b;
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    game::TimeManager::AddTime(Consts::Key_FastPlayTimeLeft, 5);
    b.h.StepSeconds(1.0);
    EXPECT_TRUE(b.T().IsFastPlayOn());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 2.0f);
    // Six minutes go past the five that were added, so the next tick must put the global time
    // scale back to 1.
    b.h.Clock().Advance(std::chrono::minutes(6));
    b.h.StepSeconds(2.0);
    EXPECT_FALSE(b.T().IsFastPlayOn());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST(AutoPlay, TimeTextShowsHoursOfTheDay) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 3723 s is 1 h, 2 min and 3 s. 90061 s is one day plus 3661 s, and the day is dropped, which
    // leaves 01:01:01.
    for (const Case& c : {Case{0.0, "00:00:00"}, Case{1199.9, "00:19:59"}, Case{3723.0, "01:02:03"},
                          Case{90061.0, "01:01:01"}}) {
        EXPECT_EQ(game::Title::FormatTimeLeft(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
