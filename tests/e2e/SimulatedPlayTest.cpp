// Hours of play by the simulated player on the real battle screen, checked
// for the faults only long play shows: every check runs in seconds because
// the battle runs headless far faster than real time.
#include "app/simulate/Simulator.h"
#include "support/TempDir.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Translator.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/Consts.h"

#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

namespace {

using testsupport::Quote;

std::unique_ptr<sim::Simulator> Simulate(sim::Simulator::Options options) {
    std::string error;
    auto s = sim::Simulator::Create(std::move(options), error);
    if (!s) ADD_FAILURE() << error;
    return s;
}

std::vector<std::string> StallLines(const sim::Simulator& s) {
    std::vector<std::string> lines;
    for (const sim::Stall& stall : s.Stalls().Stalls()) lines.push_back(stall.kind + ": " + stall.text);
    return lines;
}

int HighestStage(const sim::Simulator& s) {
    return s.Log().Rows().empty() ? 0 : s.Log().Rows().back().highestStage;
}

}  // namespace

// The stage three hours of greedy play reach from a fresh store, as measured
// on the game today (the README quotes it).
constexpr int ThreeHourGreedyStage = 162;

TEST(SimulatedPlay, ThreeHoursOfGreedyPlayFromAFreshStoreAdvanceWithoutAStall) {
    auto s = Simulate({.hours = 3.0, .seed = 1, .policy = sim::Policy::Greedy});
    ASSERT_TRUE(s);
    s->Run();
    EXPECT_FALSE(s->Stalls().Any()) << s->Summary();
    EXPECT_GE(HighestStage(*s), ThreeHourGreedyStage) << s->Summary();
    EXPECT_GT(s->Purchases(), 0);
    RecordProperty("highest_stage", HighestStage(*s));
}

// The store docs/battle-screenshot.sh plays: stage 14 with heroes of index
// 10, 11 and 13, whose explosions shove zombies about.
TEST(SimulatedPlay, AnHourOnTheLateStoreWithExplosiveHeroesHasNoStall) {
    testsupport::TempDir dir;
    const std::string prepare = Quote(TOWNGUARD_SOURCE_DIR "/docs/late-store.sh") + " " + Quote(TOWNGUARD_BINARY) +
                                " " + Quote(dir.Path().string());
    ASSERT_EQ(std::system(prepare.c_str()), 0);
    auto s = Simulate({.hours = 1.0, .seed = 1, .policy = sim::Policy::Greedy, .dataDir = dir.Path()});
    ASSERT_TRUE(s);
    s->Run();
    EXPECT_FALSE(s->Stalls().Any()) << s->Summary();
    EXPECT_GT(HighestStage(*s), 14) << s->Summary();
}

TEST(SimulatedPlay, SameSeedAndStorePlayTheSameGameByteForByte) {
    auto once = [](uint32_t seed) {
        auto s = Simulate({.hours = 0.25, .seed = seed, .policy = sim::Policy::Greedy});
        if (!s) return std::string();
        s->Run();
        return s->Log().Csv();
    };
    const std::string first = once(5);
    EXPECT_EQ(first, once(5));
    EXPECT_NE(first, once(6)) << "the seed is what decides the draws";
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1 + 16) << "a header and minutes 0 to 15";
}

// The language is the player's to read, never a rule of play: a store that
// chose English plays the same game as one in Korean.
TEST(SimulatedPlay, AStoreInEnglishPlaysTheSameGameAsInKorean) {
    auto play = [](const std::string& language) {
        testsupport::TempDir dir;
        const std::string choose = Quote(TOWNGUARD_BINARY) + " --data-dir " + Quote(dir.Path().string()) +
                                   " prefs set Key_Language string " + language;
        if (std::system(choose.c_str()) != 0) ADD_FAILURE() << choose;
        auto s = Simulate({.hours = 0.25, .seed = 5, .policy = sim::Policy::Greedy, .dataDir = dir.Path()});
        if (!s) return std::string();
        EXPECT_EQ(engine::LanguageCode(engine::Translator::Current()), language) << "played in the stored language";
        s->Run();
        return s->Log().Csv();
    };
    const std::string korean = play("ko");
    EXPECT_EQ(play("en"), korean);
    engine::Translator::Reset();
}

// A rich greedy player buys summon levels too, and every fourth closing of
// the panels brings up an advertisement that holds the battle until it is
// closed. The ad network answers on its own thread in its own time; the run
// must not depend on how fast.
TEST(SimulatedPlay, AdvertisementsHoldTheBattleForTheSameFramesInEveryRun) {
    auto once = [](int& ads) {
        bool given = false;
        auto s = Simulate({.hours = 0.05,
                           .seed = 2,
                           .policy = sim::Policy::Greedy,
                           .eachSecond = [&](double time) {
                               if (given || time < 20.0) return;
                               given = true;
                               engine::Prefs::SetInt(game::Consts::Key_Gold, 500'000'000);
                           }});
        if (!s) return std::string();
        s->Run();
        EXPECT_FALSE(s->Stalls().Any()) << s->Summary();
        EXPECT_GT(s->PurchasesByKind()[2], 0) << "summon levels bought through the utility panel";
        ads = s->AdsClosed();
        return s->Log().Csv();
    };
    int firstAds = 0;
    int secondAds = 0;
    const std::string first = once(firstAds);
    EXPECT_EQ(first, once(secondAds));
    EXPECT_GT(firstAds, 0);
    EXPECT_EQ(firstAds, secondAds);
    RecordProperty("advertisements", firstAds);
}

// Faults planted in a running game: each is found and named.
TEST(SimulatedPlay, PlantedFaultsAreFoundAndNamed) {
    struct Case {
        const char* fault;
        double hours;
        std::function<void(double)> plant;
        std::vector<std::string> kinds;
    };
    bool planted = false;
    const std::vector<Case> cases = {
        {"zombies that cannot be hit nor reach the girl", 0.25,
         [&](double time) {
             // From the second minute on, every zombie that walks on the road.
             engine::GameObject* road = engine::GameObject::FindInWorld("Enemies");
             if (time < 60.0 || !road) return;
             for (engine::Transform* child : road->transform.Children()) {
                 for (const auto& c : child->gameObject->Components()) {
                     if (dynamic_cast<engine::Collider2D*>(c.get()) && !c->IsDestroying()) engine::Destroy(c.get());
                 }
             }
         },
         {"enemy", "stage"}},
        {"gold taken from the purse", 0.05,
         [&](double time) {
             if (planted || time < 120.0) return;
             planted = true;
             engine::Prefs::SetInt(game::Consts::Key_Gold, engine::Prefs::GetInt(game::Consts::Key_Gold, 0) - 1);
         },
         {"gold"}},
        {"a reward popup whose buttons do nothing", 0.05,
         [&](double) {
             // The unlock popup of the first merge, from the start.
             auto* canvas = engine::Canvas::Main();
             engine::GameObject* popup = canvas ? canvas->gameObject->Find("Popups/pnlUnlockReward") : nullptr;
             if (!popup) return;
             for (const char* b : {"btnGet", "btnGetAds"}) popup->Find(b)->GetComponent<engine::Button>()->interactable = false;
         },
         {"popup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        planted = false;
        auto s = Simulate({.hours = c.hours, .seed = 1, .policy = sim::Policy::Greedy, .eachSecond = c.plant});
        ASSERT_TRUE(s);
        s->Run();
        std::vector<std::string> kinds;
        for (const sim::Stall& stall : s->Stalls().Stalls()) {
            if (std::find(kinds.begin(), kinds.end(), stall.kind) == kinds.end()) kinds.push_back(stall.kind);
        }
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, c.kinds) << s->Summary();
        for (const std::string& line : StallLines(*s)) EXPECT_NE(s->Summary().find(line.substr(line.find(": ") + 2)), std::string::npos);
    }
}

}  // namespace e2e
