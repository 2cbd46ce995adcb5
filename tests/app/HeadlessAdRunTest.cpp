// A seeded headless run repeats exactly, also when an interstitial comes up
// in it: headless, the house ads load after their delay in game time and
// raise their events from the frame loop, so the card is up over the same
// frames (swallowing the same taps) in every run.
#include "support/TempDir.h"

#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using testsupport::Outcome;
using testsupport::Quote;
using testsupport::RunProgram;

// Closing the utility panel the fourth time shows the interstitial; the
// taps on the summon button's spot around it land on the advertisement card
// or on the button depending on whether the card is up. (A tap, not a click:
// a click refuses a button that something covers.)
constexpr const char* Script =
    "wait 120\n"
    "click Bottom/btnUtil\n"
    "wait 10\n"
    "click Popups/pnlUtil/btnClose\n"
    "drag 360 140 360 140  # the summon button's spot\n"
    "wait 30\n"
    "drag 360 140 360 140\n"
    "wait 120\n"
    "drag 360 140 360 140\n"
    "wait 240\n";

// One run on a fresh store; returns the store as `prefs list` prints it.
std::string SeededRun(const testsupport::TempDir& dir, std::string& log) {
    const std::string data = "--data-dir " + Quote(dir.Path().string());
    for (const char* pref : {"Key_TutorialDone bool true", "Key_TutorialIndex int 7", "Key_UnlockedIndex int 5",
                             "Key_UpgradeCloseCount int 3", "Key_Gold int 500"}) {
        const Outcome set = RunProgram(data + " prefs set " + pref);
        EXPECT_EQ(set.exitCode, 0) << set.output;
    }
    const auto script = dir.Path() / "run.txt";
    std::ofstream(script) << Script;
    const Outcome run = RunProgram("--headless --seed 11 " + data + " --script " + Quote(script.string()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The terminal has only warnings; the log file has the ad's events.
    std::ifstream file(dir.Path() / "townguard.log");
    log.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const Outcome list = RunProgram(data + " prefs list");
    EXPECT_EQ(list.exitCode, 0) << list.output;
    return list.output;
}

TEST(HeadlessAdRunTest, TwoSeededRunsWithAnInterstitialLeaveTheSameStore) {
    testsupport::TempDir first;
    testsupport::TempDir second;
    std::string firstLog;
    std::string secondLog;
    const std::string a = SeededRun(first, firstLog);
    const std::string b = SeededRun(second, secondLog);
    for (const std::string* log : {&firstLog, &secondLog}) {
        EXPECT_NE(log->find("HandleAdOpened event received"), std::string::npos) << *log;
        EXPECT_NE(log->find("HandleAdClosed event received"), std::string::npos) << *log;
    }
    EXPECT_NE(a.find("Key_UpgradeCloseCount\tint\t0"), std::string::npos) << a;
    EXPECT_EQ(a, b);
}

}  // namespace
