// A damaged or hand-edited store: every value the game could not have
// written is put right once at start-up, and each repair is logged.
#include "game/core/CoreTestFixture.h"

#include "engine/core/Log.h"
#include "game/core/Consts.h"
#include "game/core/SavedStateCheck.h"
#include "game/core/TimeManager.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <functional>

namespace game::coretest {
namespace {

class SavedStateCheckTest : public CoreTest {};

// Each case damages one thing in an empty store, runs the check and looks for the repaired value
// and for a log line naming the key. A second run must find nothing, so a repair may not leave a
// value that the check would itself reject.
TEST_F(SavedStateCheckTest, RepairsWhatNoRunCouldHaveWrittenAndLogsEachRepair) {
    using engine::Prefs;
    struct Case {
        const char* what;
        std::function<void()> damage;
        // Where a number is read back, the default differs from the expected result, so a key that
        // was removed cannot pass for one that was repaired.
        std::function<bool()> repaired;
        const char* logged;  // the key named in the repair line
    };
    // Repairs come in two forms. A number out of range is replaced: an unlocked index of 15
    // becomes 14, negative gold becomes 0, and a hero index of 99 becomes -1. A value of the wrong
    // type or a time stamp that cannot be used loses its key, so the game's own default applies.
    // The card count is the exception, as it is rebuilt from the cards, and there are none here.
    const Case cases[] = {
        {"card count far beyond any board", [] { Prefs::SetInt(Consts::Key_HeroCount, INT_MAX); },
         [] { return Prefs::GetInt(Consts::Key_HeroCount, -1) == 0; }, Consts::Key_HeroCount},
        {"hero index of 99",
         [] {
             // The count has to include entry 0, or the damaged entry would lie past the board and
             // not be treated as a card.
             Prefs::SetInt(Consts::Key_HeroCount, 1);
             Prefs::SetInt("Key_MergingBladesFormat0", 99);
         },
         [] { return Prefs::GetInt("Key_MergingBladesFormat0", 0) == -1; }, "Key_MergingBladesFormat0"},
        {"card position not a number",
         [] {
             Prefs::SetInt(Consts::Key_HeroCount, 1);
             Prefs::SetFloat("Key_MergingBladesPosXFormat0", std::nanf(""));
         },
         [] { return Prefs::GetFloat("Key_MergingBladesPosXFormat0", 0) == 360.0f; }, "Key_MergingBladesPosXFormat0"},
        {"a string where gold should be", [] { Prefs::SetString(Consts::Key_Gold, "lots"); },
         [] { return !Prefs::HasKey(Consts::Key_Gold); }, Consts::Key_Gold},
        {"negative gold", [] { Prefs::SetInt(Consts::Key_Gold, -5); },
         [] { return Prefs::GetInt(Consts::Key_Gold, -1) == 0; }, Consts::Key_Gold},
        {"negative population level", [] { Prefs::SetInt(Consts::Key_PopulationLevel, -3); },
         [] { return Prefs::GetInt(Consts::Key_PopulationLevel, -1) == 0; }, Consts::Key_PopulationLevel},
        {"summon level past its top", [] { Prefs::SetInt(Consts::Key_InitialUnitLevel, 2000000000); },
         [] { return Prefs::GetInt(Consts::Key_InitialUnitLevel, 0) == 30; }, Consts::Key_InitialUnitLevel},
        {"stage near the integer limit", [] { Prefs::SetInt(Consts::Key_CurrentStage, INT_MAX); },
         [] { return Prefs::GetInt(Consts::Key_CurrentStage, 0) == SavedStateCheck::MaxStage; }, Consts::Key_CurrentStage},
        {"unlocked index of 15", [] { Prefs::SetInt(Consts::Key_UnlockedIndex, 15); },
         [] { return Prefs::GetInt(Consts::Key_UnlockedIndex, 0) == 14; }, Consts::Key_UnlockedIndex},
        {"time stamp of garbage", [] { Prefs::SetString(Consts::Key_AutoPlayTimeLeft, "garbage"); },
         [] { return !Prefs::HasKey(Consts::Key_AutoPlayTimeLeft); }, Consts::Key_AutoPlayTimeLeft},
        {"time stamp of the largest 64-bit value",
         [] { Prefs::SetString(Consts::Key_FastPlayTimeLeft, "9223372036854775807"); },
         [] { return !Prefs::HasKey(Consts::Key_FastPlayTimeLeft); }, Consts::Key_FastPlayTimeLeft},
        {"a pending unlock reward for an index never made",
         [] {
             // A reward for index 14 is in range by itself, but only index 6 has been unlocked, so
             // the two keys have to be checked against each other.
             Prefs::SetInt(Consts::Key_UnlockedIndex, 6);
             Prefs::SetInt(Consts::Key_PendingUnlockReward, 14);
         },
         [] { return Prefs::GetInt(Consts::Key_PendingUnlockReward, 0) == -1; }, Consts::Key_PendingUnlockReward},
        {"a pending unlock reward stored as text", [] { Prefs::SetString(Consts::Key_PendingUnlockReward, "6"); },
         [] { return !Prefs::HasKey(Consts::Key_PendingUnlockReward); }, Consts::Key_PendingUnlockReward},
        {"a pending gold-teeth reward of a negative stage", [] { Prefs::SetInt(Consts::Key_PendingGoldTeethReward, -7); },
         [] { return Prefs::GetInt(Consts::Key_PendingGoldTeethReward, 0) == -1; }, Consts::Key_PendingGoldTeethReward},
        {"the moment a reward was earned of garbage",
         [] { Prefs::SetString(Consts::Key_PendingGoldTeethRewardTime, "yesterday"); },
         [] { return !Prefs::HasKey(Consts::Key_PendingGoldTeethRewardTime); }, Consts::Key_PendingGoldTeethRewardTime},
        {"a switch stored as a number", [] { Prefs::SetInt(Consts::Key_SoundOn, 7); },
         [] { return !Prefs::HasKey(Consts::Key_SoundOn); }, Consts::Key_SoundOn},
    };
    for (const Case& c : cases) {
        // Emptying the store keeps the damage and repairs of earlier cases out of this one's
        // count.
        for (const auto& entry : store->List()) store->DeleteKey(entry.key);
        c.damage();
        // Opened after the damage and before the run, so that the lines found come from the check.
        engine::LogCapture logs;
        // A lower bound, since one damaged value may lead to more than one repair.
        EXPECT_GE(SavedStateCheck::Run(), 1) << c.what;
        EXPECT_TRUE(c.repaired()) << c.what;
        EXPECT_TRUE(logs.Contains(std::string("repaired saved ") + c.logged)) << c.what;
        EXPECT_EQ(SavedStateCheck::Run(), 0) << c.what << ": a repaired store needs nothing more";
    }
}

// A board of 19 cards whose count is damaged keeps its 19 cards: the count
// is rebuilt from the entries stored, never read as 0 and saved over them.
TEST_F(SavedStateCheckTest, DamagedCardCountIsRebuiltFromTheStoredEntries) {
    using engine::Prefs;
    struct Case {
        const char* what;
        std::function<void()> damage;
        // How many whole cards are written before the damage is done.
        int stored;  // entries 0 .. stored - 1 hold cards
        // The count expected afterwards. It is below stored when an entry itself is damaged.
        int rebuilt;
    };
    // The damaged counts are of the wrong type, out of range or gone. The float 19.0 is among
    // them, so the right value in the wrong type still counts as damage. With entry 7 turned to
    // text, the rebuild counts 0 to 6 and stops there, giving 7, although whole cards follow it.
    const Case cases[] = {
        {"text", [] { Prefs::SetString(Consts::Key_HeroCount, "many"); }, 19, 19},
        {"minus one", [] { Prefs::SetInt(Consts::Key_HeroCount, -1); }, 19, 19},
        {"the smallest int", [] { Prefs::SetInt(Consts::Key_HeroCount, INT_MIN); }, 19, 19},
        {"the largest int", [] { Prefs::SetInt(Consts::Key_HeroCount, INT_MAX); }, 19, 19},
        {"beyond any board", [] { Prefs::SetInt(Consts::Key_HeroCount, SavedStateCheck::MaxCards + 1); }, 19, 19},
        {"a float", [] { Prefs::SetFloat(Consts::Key_HeroCount, 19.0f); }, 19, 19},
        {"absent beside stored cards", [] { Prefs::DeleteKey(Consts::Key_HeroCount); }, 19, 19},
        {"text, and entry 7 damaged",
         [] {
             Prefs::SetString(Consts::Key_HeroCount, "x");
             Prefs::SetString("Key_MergingBladesFormat7", "seven");
         },
         19, 7},
        {"minus one on an empty board", [] { Prefs::SetInt(Consts::Key_HeroCount, -1); }, 0, 0},
    };
    for (const Case& c : cases) {
        for (const auto& entry : store->List()) store->DeleteKey(entry.key);
        // A sound board is written first, so the damage below is all that is wrong with it.
        Prefs::SetInt(Consts::Key_HeroCount, c.stored);
        for (int i = 0; i < c.stored; ++i) {
            // The remainder keeps the indices in 0 to 14, which the check accepts, and makes
            // neighbours differ, so a card that moved or was overwritten would show.
            Prefs::SetInt(fmt::format("Key_MergingBladesFormat{}", i), i % 15);
            Prefs::SetFloat(fmt::format("Key_MergingBladesPosXFormat{}", i), 100.0f + static_cast<float>(i));
            Prefs::SetFloat(fmt::format("Key_MergingBladesPosYFormat{}", i), 400.0f);
        }
        c.damage();
        engine::LogCapture logs;
        EXPECT_GE(SavedStateCheck::Run(), 1) << c.what;
        // The default of -5 is no possible count, so a missing key fails here.
        EXPECT_EQ(Prefs::GetInt(Consts::Key_HeroCount, -5), c.rebuilt) << c.what;
        EXPECT_TRUE(logs.Contains("repaired saved Key_HeroCount")) << c.what;
        // The cards that are kept must be the same ones in the same order, as a right count over
        // changed cards would still lose the board.
        for (int i = 0; i < c.rebuilt; ++i) {
            EXPECT_EQ(Prefs::GetInt(fmt::format("Key_MergingBladesFormat{}", i), -1), i % 15) << c.what << " " << i;
        }
        // Entries past the count are themselves a repair, so a result of 0 also shows that a
        // shortened board left none behind.
        EXPECT_EQ(SavedStateCheck::Run(), 0) << c.what << ": a repaired store needs nothing more";
    }
}

// Entries an older, larger save left past the count are removed once, so a
// count raised by hand finds no merged-away cards to bring back.
TEST_F(SavedStateCheckTest, CardEntriesPastTheCountAreRemoved) {
    using engine::Prefs;
    // Nine cards count and 29 are stored, so entries 9 to 28 are stale.
    Prefs::SetInt(Consts::Key_HeroCount, 9);
    for (int i = 0; i < 29; ++i) {
        Prefs::SetInt(fmt::format("Key_MergingBladesFormat{}", i), 3);
        Prefs::SetFloat(fmt::format("Key_MergingBladesPosXFormat{}", i), 100.0f);
        Prefs::SetFloat(fmt::format("Key_MergingBladesPosYFormat{}", i), 400.0f);
    }
    engine::LogCapture logs;
    // The whole clean-up counts as one repair, while the log gives the number of cards: 29 - 9 =
    // 20, each with three keys.
    EXPECT_EQ(SavedStateCheck::Run(), 1);
    EXPECT_TRUE(logs.Contains("removed 20 stale card entries"));
    EXPECT_EQ(Prefs::GetInt(Consts::Key_HeroCount, 0), 9);
    // Entry 8 is the last one inside the count and guards against removing one too many.
    EXPECT_TRUE(Prefs::HasKey("Key_MergingBladesFormat8"));
    for (int i = 9; i < 29; ++i) {
        for (const char* format : {"Key_MergingBladesFormat{}", "Key_MergingBladesPosXFormat{}", "Key_MergingBladesPosYFormat{}"}) {
            // The format comes from a loop variable, so fmt cannot check it while compiling and
            // needs it marked as a runtime string.
            EXPECT_FALSE(Prefs::HasKey(fmt::format(fmt::runtime(format), i))) << format << " " << i;
        }
    }
    // Now the count claims 20 cards that have no entries. That is not counted as damage, so the
    // check changes nothing and the removed cards stay gone.
    Prefs::SetInt(Consts::Key_HeroCount, 29);
    EXPECT_EQ(SavedStateCheck::Run(), 0);
}

// The values sit on the edges of what is allowed, so a bound that is too tight by one shows up
// here: hero index 14, summon level 30, and -1 for an unlocked index or a pending reward.
TEST_F(SavedStateCheckTest, LeavesEverythingAGameWritesAlone) {
    using engine::Prefs;
    Prefs::SetInt(Consts::Key_Gold, 123456);
    Prefs::SetInt(Consts::Key_HeroCount, 2);
    Prefs::SetInt("Key_MergingBladesFormat0", 14);
    // A card may hold -1, the same value a bad index is repaired to. This one also has no position
    // stored, and that needs no repair either.
    Prefs::SetInt("Key_MergingBladesFormat1", -1);
    Prefs::SetFloat("Key_MergingBladesPosXFormat0", 100.5f);
    Prefs::SetFloat("Key_MergingBladesPosYFormat0", 300.25f);
    Prefs::SetInt(Consts::Key_UnlockedIndex, -1);
    Prefs::SetInt(Consts::Key_InitialUnitLevel, 30);
    Prefs::SetBool(Consts::Key_TutorialDone, true);
    Prefs::SetString(Consts::Key_AutoPlayTimeLeft, "");
    Prefs::SetInt(Consts::Key_PendingUnlockReward, -1);
    Prefs::SetInt(Consts::Key_PendingGoldTeethReward, 41);
    // The stamp is written by the game's own encoder, so the check has to accept the form the
    // encoder produces.
    Prefs::SetString(Consts::Key_PendingGoldTeethRewardTime,
                     TimeManager::EncodeUtcStamp(TimeManager::Ticks(17'900'000'000'000'000)));
    engine::LogCapture logs;
    EXPECT_EQ(SavedStateCheck::Run(), 0);
    // The count and the log are checked apart, so a repair that was logged but not counted would
    // still be noticed.
    EXPECT_FALSE(logs.Contains("repaired"));
    EXPECT_EQ(Prefs::GetInt(Consts::Key_Gold, 0), 123456);
}

}  // namespace
}  // namespace game::coretest
