// The numbers of the fight checked on the real battle screen: what a board
// can hold off, played frame by frame as a player would.
#include "PlaySession.h"

#include "engine/prefs/Prefs.h"
#include "game/battle/actors/Enemy.h"
#include "game/core/TimeManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace e2e {

namespace {

using game::Consts;

// `count` cards of `index` in rows of six across the summon area.
std::vector<PlaySession::Card> Rows(int count, int index) {
    std::vector<PlaySession::Card> cards;
    for (int i = 0; i < count; ++i) {
        cards.push_back({index, 110.0f + 100.0f * static_cast<float>(i % 6), 290.0f + 70.0f * static_cast<float>(i / 6)});
    }
    return cards;
}

enum class Outcome { Cleared, Lost, Undecided };

// Plays the current stage until it is cleared or lost, taking every reward
// popup at once (the gold-teeth popup holds the battle while it is up).
Outcome PlayStage(PlaySession& s, int stage) {
    s.PlayUntil([&] { return s.T().CurrentStage > stage || s.T().IsGameOver; }, 180.0, [&] { s.TakeRewards(); });
    if (s.T().IsGameOver) return Outcome::Lost;
    return s.T().CurrentStage > stage ? Outcome::Cleared : Outcome::Undecided;
}

const char* Name(Outcome o) { return o == Outcome::Cleared ? "cleared" : o == Outcome::Lost ? "lost" : "undecided"; }

}  // namespace

// A new player's eight first summons (all index 0 at summon level 0) hold
// the first wave wherever they land; with nothing on the board the wave
// reaches the girl.
TEST(Balance, FirstWaveNeedsTheFirstEightSummons) {
    struct Case {
        int summons;
        Outcome expected;
    };
    for (const Case c : {Case{8, Outcome::Cleared}, Case{0, Outcome::Lost}}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(fmt::format("{0} summons, seed {1}", c.summons, seed));
            PlaySession s(seed);
            s.Reopen([] { PlaySession::WriteBoard({}); });
            s.Frame();
            for (int i = 0; i < c.summons; ++i) ASSERT_TRUE(s.h.Click("Bottom/btnSummon"));
            ASSERT_EQ(s.T().Board->HeroList.size(), static_cast<size_t>(c.summons));
            for (auto& card : s.T().Board->HeroList) EXPECT_EQ(card->GetComponent<game::Hero>()->Index, 0);

            const Outcome got = PlayStage(s, 0);
            EXPECT_EQ(got, c.expected) << Name(got);
            if (c.expected == Outcome::Cleared) {
                EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_CurrentStage, -1), 1);
                EXPECT_EQ(engine::Prefs::GetInt(fmt::format(Consts::Key_MaxStage_Format, 0), -1), 1);
            } else {
                EXPECT_TRUE(s.h.IsActive("Popups/pnlGameOver"));
            }
        }
    }
}

// The boss of the tenth stage (507 hit points among 27 zombies of 39) walks
// through a full board of unmerged, unupgraded cards; the same board merged
// once, or upgraded twice, stops the wave.
TEST(Balance, TenthStageBossNeedsMergedOrUpgradedHeroes) {
    struct Case {
        const char* board;
        int index;
        int level;
        Outcome expected;
    };
    const std::vector<Case> cases = {
        {"thirty plain index-0 cards", 0, 0, Outcome::Lost},
        {"thirty merged index-1 cards", 1, 0, Outcome::Cleared},
        {"thirty index-0 cards at level 2", 0, 2, Outcome::Cleared},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(fmt::format("{0}, seed {1}", c.board, seed));
            PlaySession s(seed);
            s.Reopen([&] {
                PlaySession::WriteBoard(Rows(30, c.index));
                engine::Prefs::SetInt(Consts::Key_CurrentStage, 9);
                engine::Prefs::SetInt(fmt::format(Consts::Key_UnitLevelFormat, c.index), c.level);
            });
            s.Frame();
            ASSERT_EQ(s.T().Board->HeroList.size(), 30u);
            bool bossAliveAtTheEnd = false;
            s.PlayUntil([&] { return s.T().CurrentStage > 9 || s.T().IsGameOver; }, 180.0, [&] {
                s.TakeRewards();
                bossAliveAtTheEnd = false;
                for (auto& e : s.T().EnemyList) {
                    if (e && e->GetComponent<game::Enemy>()->EnemyType == game::EnemyTypes::Boss) bossAliveAtTheEnd = true;
                }
            });
            const Outcome got = s.T().IsGameOver ? Outcome::Lost
                                : s.T().CurrentStage > 9 ? Outcome::Cleared
                                                         : Outcome::Undecided;
            EXPECT_EQ(got, c.expected) << Name(got);
            if (c.expected == Outcome::Lost) {
                EXPECT_TRUE(bossAliveAtTheEnd) << "the boss is what gets through";
            }
        }
    }
}

// A fresh install: the player reads the seven hints, takes a block of auto
// play and leaves the game alone. It summons and merges by itself, and the
// self-closing popups take their rewards, so no press is needed.
TEST(Balance, AutoPlayFromAFreshInstallReachesTheThirdStageWithinFifteenMinutes) {
    PlaySession s(1);
    s.Frame();
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(s.h.Click(i < 3 ? "btnTutorial0" : "btnTutorial1"));
    ASSERT_TRUE(engine::Prefs::GetBool(Consts::Key_TutorialDone, false));
    game::TimeManager::AddTime(Consts::Key_AutoPlayTimeLeft, 20);

    int highest = 0;
    double reachedThird = -1.0;
    const double start = engine::Time::timeAsDouble;
    s.PlayUntil([] { return false; }, 15.0 * 60.0, [&] {
        const int stored = engine::Prefs::GetInt(Consts::Key_CurrentStage, 0);
        highest = std::max(highest, stored);
        if (stored >= 2 && reachedThird < 0.0) reachedThird = engine::Time::timeAsDouble - start;
    });
    // The screen shows the stage counted from 1: stage 3 is stored as 2.
    EXPECT_GE(highest, 2);
    EXPECT_GT(reachedThird, 0.0);
    EXPECT_TRUE(s.T().IsAutoPlayOn()) << "the block of twenty minutes is still running";
    // It grew the board and merged on its own.
    EXPECT_GE(engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1), 3);
    EXPECT_GT(engine::Prefs::GetInt(Consts::Key_HeroCount, 0), 0);
    RecordProperty("third_stage_after_seconds", std::to_string(reachedThird));
    RecordProperty("highest_stage_stored", std::to_string(highest));
}

}  // namespace e2e
