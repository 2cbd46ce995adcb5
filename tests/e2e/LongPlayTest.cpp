// Long sessions on a late store, played headless as an idle player plays
// them: auto play on, every reward popup taken, every game over answered.
// The faults these catch show after minutes of play, never in one frame.
#include "PlaySession.h"

#include "engine/prefs/Prefs.h"
#include "game/battle/actors/Enemy.h"
#include "game/core/TimeManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace e2e {

namespace {

using game::Consts;

// A wave at these stages walks from the top of the road to the girl in well
// under a minute; an enemy that has not died or reached her after two has
// been left somewhere nothing can reach it.
constexpr double EnemyLifeBound = 120.0;
// A stage is cleared or lost (and restarted) within this much game time.
constexpr double StageBound = 300.0;

// The explosive and laser heroes, three of each, in rows across the summon area,
// with plainer cards in front as a returning player has them.
std::vector<PlaySession::Card> LateBoard() {
    std::vector<PlaySession::Card> cards;
    const int indices[] = {14, 13, 12, 11, 10, 14, 13, 12, 11, 10, 14, 13, 12, 11, 10, 9, 9, 8, 8, 7, 7, 6, 6, 5};
    int i = 0;
    for (int index : indices) {
        cards.push_back({index, 110.0f + 100.0f * static_cast<float>(i % 6), 290.0f + 80.0f * static_cast<float>(i / 6)});
        ++i;
    }
    return cards;
}

struct LongPlay {
    int firstStage = 0;
    int lastStage = 0;
    int gameOvers = 0;
    double longestStage = 0;
    double oldestEnemy = 0;
};

// Plays `minutes` of game time, answering what an idle player answers.
LongPlay Play(PlaySession& s, double minutes) {
    LongPlay r;
    r.firstStage = s.T().CurrentStage;
    std::unordered_map<const engine::GameObject*, double> born;
    int stage = r.firstStage;
    double stageSince = engine::Time::timeAsDouble;
    bool wasOver = false;
    const double end = engine::Time::timeAsDouble + minutes * 60.0;
    while (engine::Time::timeAsDouble < end) {
        s.TakeRewards();
        if (s.h.IsActive("Popups/pnlGameOver/btnGet")) s.h.Click("Popups/pnlGameOver/btnGet");
        s.Frame();

        const double now = engine::Time::timeAsDouble;
        game::Title& t = s.T();
        if (t.IsGameOver && !wasOver) ++r.gameOvers;
        wasOver = t.IsGameOver;
        if (t.CurrentStage != stage || t.IsGameOver) {
            stage = t.CurrentStage;
            stageSince = now;
        }
        r.longestStage = std::max(r.longestStage, now - stageSince);

        // Addresses are reused: forget the dead before meeting the newborn.
        std::erase_if(born, [&](const auto& e) {
            return std::none_of(t.EnemyList.begin(), t.EnemyList.end(), [&](const auto& h) { return h.Get() == e.first; });
        });
        for (const auto& enemy : t.EnemyList) {
            if (!enemy) continue;
            const double since = born.try_emplace(enemy.Get(), now).first->second;
            r.oldestEnemy = std::max(r.oldestEnemy, now - since);
        }
    }
    r.lastStage = s.T().CurrentStage;
    return r;
}

}  // namespace

// Explosions and the enemies they throw about must never leave a wave that
// cannot end: half an hour of auto play with explosive heroes keeps clearing
// stages, and no enemy outlives the walk down the road.
TEST(LongPlay, ExplosiveHeroesKeepTheStagesMoving) {
    PlaySession s(5);
    s.Reopen([] {
        PlaySession::WriteBoard(LateBoard());
        engine::Prefs::SetInt(Consts::Key_CurrentStage, 20);
        engine::Prefs::SetInt(Consts::Key_UnlockedIndex, 14);
        engine::Prefs::SetInt(Consts::Key_PopulationLevel, 10);
        game::TimeManager::AddTime(Consts::Key_AutoPlayTimeLeft, 24 * 60);
    });
    s.Frame();
    const LongPlay r = Play(s, 30.0);
    RecordProperty("stages", r.lastStage - r.firstStage);
    EXPECT_GE(r.lastStage - r.firstStage, 10) << "from stage " << r.firstStage << " to " << r.lastStage;
    EXPECT_LT(r.longestStage, StageBound);
    EXPECT_LT(r.oldestEnemy, EnemyLifeBound);
    std::printf("long play: stage %d -> %d, %d game overs, longest stage %.0f s, oldest enemy %.0f s\n",
                r.firstStage, r.lastStage, r.gameOvers, r.longestStage, r.oldestEnemy);
}

}  // namespace e2e
