// The long-play faults the simulated player reports, each fed as the screen
// would show it second by second.
#include "app/simulate/StallDetector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sim {

namespace {

using Moment = StallDetector::Moment;

// Seconds of play, all unpaused unless a case says otherwise.
Moment At(double s) { return {s, s}; }

// Keeps the order and any repeats, so a fault reported twice gives two entries and fails the
// comparison with the expected list.
std::vector<std::string> Kinds(const StallDetector& d) {
    std::vector<std::string> kinds;
    for (const Stall& s : d.Stalls()) kinds.push_back(s.kind);
    return kinds;
}

}  // namespace

TEST(StallDetector, ReportsEachFaultOnceAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(StallDetector&)> feed;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a stage that changes every five minutes",
         [](StallDetector& d) {
             // The stage number goes up at 300, 600 and so on, so no stage is held for longer than
             // 300 seconds.
             for (int s = 0; s <= 3600; ++s) d.Stage(At(s), 1 + s / 300, 0);
         },
         {}},
        {"a stage held for ten minutes and a second",
         [](StallDetector& d) {
             for (int s = 0; s <= 601; ++s) d.Stage(At(s), 7, 0);
         },
         {"stage"}},
        {"the same stage lost and played again every four minutes",
         [](StallDetector& d) {
             // The last argument counts the losses. It changes every 240 seconds, which restarts
             // the wait although the stage stays 7.
             for (int s = 0; s <= 3600; ++s) d.Stage(At(s), 7, s / 240);
         },
         {}},
        {"a stage held for an hour is one line",
         [](StallDetector& d) {
             // The hour is six times the limit, yet one entry is expected: a stage already
             // reported is not reported again while it lasts.
             for (int s = 0; s <= 3600; ++s) d.Stage(At(s), 7, 0);
         },
         {"stage"}},
        {"a stage held for an hour of which 55 minutes behind a popup",
         [](StallDetector& d) {
             // The second value of a Moment is the unpaused play. It grows by 5 seconds a minute
             // and ends at 300, below the ten-minute limit, while the clock reaches 3600.
             for (int s = 0; s <= 3600; ++s) d.Stage({double(s), s * 5.0 / 60.0}, 7, 0);
         },
         {}},
        {"enemies replaced every minute",
         [](StallDetector& d) {
             // Each id lasts 60 seconds. The two ranges, 0 to 60 and 1000 to 1060, never meet, so
             // no id returns later under the other enemy.
             for (int s = 0; s <= 3600; ++s) d.Enemies(At(s), 3, {uint64_t(s / 60), uint64_t(s / 60 + 1000)});
         },
         {}},
        {"one enemy alive for five minutes and a second among fresh ones",
         [](StallDetector& d) {
             // Only id 42 stays; the other id is new each second and never gets old.
             for (int s = 0; s <= 301; ++s) d.Enemies(At(s), 3, {42, uint64_t(100 + s)});
         },
         {"enemy"}},
        {"an enemy that leaves for a second comes back as a new one",
         [](StallDetector& d) {
             // Id 42 is seen for 199 seconds on either side of the gap. Counted through the gap it
             // would pass the five-minute limit, so its absence has to reset the count.
             for (int s = 0; s <= 400; ++s) d.Enemies(At(s), 3, s == 200 ? std::vector<uint64_t>{} : std::vector<uint64_t>{42});
         },
         {}},
        {"summons and merges: 0 0 becomes 1, 1 1 becomes 2",
         [](StallDetector& d) {
             d.Board(At(0), {0, 0, 0});
             d.Board(At(1), {0, 0, 0, 0});
             d.Board(At(2), {1, 0, 0});
             d.Board(At(3), {1, 1});
             d.Board(At(4), {2});
             // Shows the final board again six seconds later, so that a loss reported with a delay
             // would still turn up.
             d.Board(At(10), {2});
         },
         {}},
        {"a merge whose new card comes a second late",
         [](StallDetector& d) {
             d.Board(At(0), {3, 3, 5});
             // Both 3s are gone before their 4 appears, so for one second the board looks two
             // cards short. A loss may be reported only if the gap stays.
             d.Board(At(1), {5});
             d.Board(At(2), {4, 5});
             d.Board(At(9), {4, 5});
         },
         {}},
        {"a card that vanishes",
         [](StallDetector& d) {
             // One 2 goes and no 3 arrives, so no merge explains it. The shorter board is held
             // from second 5 to 9 to outlast the allowance for a late card.
             for (int s = 0; s < 10; ++s) d.Board(At(s), s < 5 ? std::vector<int>{6, 2, 2} : std::vector<int>{6, 2});
         },
         {"cards"}},
        {"two merges into a lower card are still a loss",
         [](StallDetector& d) {
             // Merging two 4s would leave a 5; a single 4 means that a card is gone.
             for (int s = 0; s < 10; ++s) d.Board(At(s), s < 5 ? std::vector<int>{4, 4} : std::vector<int>{4});
         },
         {"cards"}},
        {"gold spent on purchases and earned by kills",
         [](StallDetector& d) {
             // The arguments are the gold before, the gold after and whether a purchase was made.
             // A fall needs the purchase flag, a rise does not.
             d.Gold(At(1), 500, 400, true);
             d.Gold(At(2), 400, 405, false);
         },
         {}},
        {"gold that falls with no purchase",
         [](StallDetector& d) { d.Gold(At(1), 500, 495, false); },
         {"gold"}},
        {"a popup the player could not close",
         [](StallDetector& d) { d.PopupStuck(At(1), "pnlGoldTeeth"); },
         {"popup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh detector for each case, as it carries its timers and reports from call to call.
        StallDetector d;
        c.feed(d);
        EXPECT_EQ(Kinds(d), c.expected);
        EXPECT_EQ(d.Any(), !c.expected.empty());
    }
}

TEST(StallDetector, LinesNameTheFaultAndItsMomentAndStopAfterTwentyOfAKind) {
    StallDetector d;
    // Starts at 3600 and reaches the limit at 4200, but the line is expected at 4201, or 1:10:01:
    // the limit must be passed, not just met.
    for (int s = 0; s <= 601; ++s) d.Stage(At(3600 + s), 12, 2);
    for (int i = 0; i < 25; ++i) d.Gold(At(7200 + i), 100, 99, false);
    // front() and back() on an empty list are undefined, so the test stops here if nothing was
    // reported.
    ASSERT_FALSE(d.Stalls().empty());
    EXPECT_EQ(d.Stalls().front().text, "stage 12 neither cleared nor lost for 10 min of unpaused play at 1:10:01");
    // The twentieth fall, i = 19, is the last one listed; the other 5 of the 25 are only counted
    // in Unlisted. The cap is per kind, so the stage line takes no place from the gold lines.
    EXPECT_EQ(d.Stalls().back().text, "gold fell from 100 to 99 without a purchase at 2:00:19");
    EXPECT_EQ(d.Stalls().size(), 1u + StallDetector::MaxLinesPerKind);
    EXPECT_EQ(d.Unlisted().at("gold"), 5);
}

}  // namespace sim
