/*
 * Checks how a hero card picks its target, times its attacks and deals damage. The search is
 * tested directly on lists of plain objects, while timing and attacks run through the frame loop
 * with a controller and real enemies. To force an attack, a test sets the attack timer just below
 * zero and steps once, instead of waiting for a round. The result then shows either as lost enemy
 * hit points, for the laser, or as a new child of the missiles object.
 */
#include "game/battle/actors/BattleFixture.h"

#include "game/battle/actors/Hero.h"
#include "game/battle/actors/Missile.h"
#include "engine/audio/AudioSource.h"
#include "game/ui/SoundPlayer.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace game::battletest {

// Builds heroes by hand or through the controller's summon. A hand-built hero gets the fixture's
// controller at the moment it is made, so a test that needs one calls MakeController before
// MakeHero.
class HeroTest : public BattleTest {
protected:
    // A bare enemy stand-in: the search only reads positions.
    engine::GameObject* Dot(engine::Vec3 p) {
        engine::GameObject* obj = engine::GameObject::Create("dot");
        obj->transform.SetPosition(p);
        return obj;
    }

    // A card-like hero on the canvas at the screen point of world (0, 0).
    Hero& MakeHero(int index, int att = 1) {
        engine::GameObject* obj = engine::GameObject::Create(fmt::format("hero{0}", index));
        obj->transform.SetPosition({360.0f, 640.0f, 0.0f});
        // Only the laser index carries the laser child, which the aiming test later finds by name.
        if (index == Hero::LaserIndex) BattleTemplates::AddLaser(*obj);
        auto* hero = obj->AddComponent<Hero>();
        hero->Index = index;
        hero->ATT = att;
        hero->TitleScript = title;
        return *hero;
    }

    // Speed 0 keeps the enemy where it was put, so distance and aim stay fixed throughout a test.
    EnemyInfo Row(int hp) { return EnemyInfo(EnemyTypes::Normal, hp, 1, 0.0f); }

    static std::string LevelKey(int index) {
        // The format text comes from a constant that is not checked at compile time, which is why
        // it goes through fmt::runtime. Tests write this key to change a hero's stored level.
        return fmt::format(fmt::runtime(Consts::Key_UnitLevelFormat), index);
    }

    // Looks only at direct children of the missiles object and skips those without a Missile. An
    // empty result therefore means that nothing was thrown or that it has already been removed.
    std::vector<Missile*> Thrown() const {
        std::vector<Missile*> out;
        for (engine::Transform* child : missiles->transform.Children()) {
            if (auto* m = child->gameObject->GetComponent<Missile>()) out.push_back(m);
        }
        return out;
    }
};

TEST_F(HeroTest, ReachIsAStrictTestOnTheSquaredDistance) {
    Hero& hero = MakeHero(0);
    struct Case {
        engine::Vec3 at;
        bool reached;
    };
    // The limit is a squared distance below 10: 3.1 gives 9.61 and is reached, 3.2 gives 10.24 and
    // is not, and 3.16 gives about 9.99 and just is.
    const std::vector<Case> cases = {
        {{3.1f, 0.0f, 0.0f}, true},
        {{3.2f, 0.0f, 0.0f}, false},
        {{1.0f, 3.0f, 0.0f}, false},  // squared distance exactly 10
        {{0.0f, -3.16f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.at.y);
        std::vector<engine::Handle<engine::GameObject>> list{Dot(c.at)};
        // The last argument set to true drops the limit, so the same object is found at any of
        // these distances.
        EXPECT_EQ(hero.GetClosestEnemy(list, {}, false) != nullptr, c.reached);
        EXPECT_NE(hero.GetClosestEnemy(list, {}, true), nullptr) << "no limit without a range";
    }
}

TEST_F(HeroTest, ClosestWinsAndTheEarlierEntryWinsATie) {
    Hero& hero = MakeHero(0);
    engine::GameObject* far = Dot({2.5f, 0.0f, 0.0f});
    engine::GameObject* a = Dot({0.0f, 2.0f, 0.0f});
    engine::GameObject* b = Dot({-2.0f, 0.0f, 0.0f});
    // Both a and b are 2 units away, while far, at 2.5, is within reach but loses. Swapping a and
    // b below flips the winner, so a later entry has to be strictly closer to replace an earlier
    // one.
    std::vector<engine::Handle<engine::GameObject>> list{far, a, b};
    EXPECT_EQ(hero.GetClosestEnemy(list, {}, false), a);
    list = {far, b, a};
    EXPECT_EQ(hero.GetClosestEnemy(list, {}, false), b);
}

TEST_F(HeroTest, DestroyedEntryCleansTheListAndSkipsThisSearch) {
    Title& t = MakeController();
    Hero& hero = MakeHero(0);
    Step();
    engine::GameObject* close = Dot({0.5f, 0.0f, 0.0f});
    engine::GameObject* gone1 = Dot({1.0f, 0.0f, 0.0f});
    engine::GameObject* gone2 = Dot({1.5f, 0.0f, 0.0f});
    engine::GameObject* other = Dot({2.0f, 0.0f, 0.0f});
    // The two dead entries sit next to each other in the middle, so a clean-up that skips the
    // neighbour of a removed entry would leave one behind.
    t.EnemyList = {close, gone1, gone2, other};
    engine::Destroy(gone1);
    engine::Destroy(gone2);

    // Finding a dead entry costs the whole search: it tidies the caller's list in place and
    // returns nothing. The hero gets its target only on the next call, as the last check shows.
    EXPECT_EQ(hero.GetClosestEnemy(t.EnemyList, {}, false), nullptr) << "even though a closer one came first";
    ASSERT_EQ(t.EnemyList.size(), 2u);
    EXPECT_EQ(t.EnemyList[0].Get(), close);
    EXPECT_EQ(t.EnemyList[1].Get(), other);
    EXPECT_EQ(hero.GetClosestEnemy(t.EnemyList, {}, false), close);
}

TEST_F(HeroTest, WithoutEnemiesTheTimerRestartsAboutOncePerSecond) {
    MakeController();
    Hero& hero = MakeHero(0);
    hero.SetAttackerTimer(1.0f);
    int restarts = 0;
    float last = hero.AttackerTimer();
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        // The timer counts down, so a value higher than in the frame before can only be a restart.
        if (hero.AttackerTimer() > last) ++restarts;
        last = hero.AttackerTimer();
    }
    // Ten seconds at 0.9..1.1 s per round.
    EXPECT_GE(restarts, 9);
    // The first round is set to 1.0 s. Rounds of 1.1 s after that give 9 restarts in ten seconds,
    // rounds of 0.9 s give 11.
    EXPECT_LE(restarts, 11);
    EXPECT_TRUE(Thrown().empty());
}

TEST_F(HeroTest, PausedHeroesKeepTheirTimer) {
    Title& t = MakeController();
    Hero& hero = MakeHero(0);
    Step();
    t.Paused = true;
    // Taken after the pause begins, so two seconds of steps must leave it unchanged.
    const float before = hero.AttackerTimer();
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(hero.AttackerTimer(), before);
}

TEST_F(HeroTest, LaserHeroAimsEveryFrameAndHitsDirectlyWithItsOwnAttack) {
    MakeController();
    // The stored level and the hero's own attack disagree on purpose. Level 5 would give 5 * 13 +
    // 25 = 90, so a loss of 7 shows which one the laser uses.
    engine::Prefs::SetInt(LevelKey(Hero::LaserIndex), 5);
    Hero& hero = MakeHero(Hero::LaserIndex, 7);
    Enemy& enemy = MakeEnemy({2.0f, 0.0f, 0.0f}, Row(300));
    Step();
    engine::GameObject* laser = hero.gameObject->Find("laser");
    ASSERT_NE(laser, nullptr);
    // Straight to the right: 0 rad, so -90 degrees.
    EXPECT_NEAR(laser->transform.localRotation, -90.0f, 1.0f);

    // Below zero the attack is due, so the next step fires it.
    hero.SetAttackerTimer(-0.01f);
    Step();
    EXPECT_TRUE(Thrown().empty());
    EXPECT_EQ(enemy.HP.GetNumForSave(), "293") << "its own ATT, not the level's 5 * 13 + 25";

    engine::Prefs::SetInt(LevelKey(Hero::LaserIndex), 6);
    hero.SetAttackerTimer(-0.01f);
    Step();
    EXPECT_EQ(enemy.HP.GetNumForSave(), "286") << "a level bought later does not reach a standing laser";
}

// A card is summoned at one level and the level is raised while it stands:
// the laser's direct hit keeps the summon's attack, a thrown projectile
// carries the raised level's.
TEST_F(HeroTest, LaserKeepsItsSummonedAttackWhileThrowsCarryTheCurrentLevel) {
    Title& t = MakeController();
    constexpr int enemyHp = 900;  // one group of the number, so it reads as plain decimal
    // One laser and three throwing heroes go through the same steps; the branch below picks the
    // expected attack by the hero's kind.
    for (const int index : {Hero::LaserIndex, 0, 11, 13}) {
        SCOPED_TRACE(index);
        engine::Prefs::SetInt(LevelKey(index), 2);
        engine::GameObject* card = t.SummonCard(index, true);
        ASSERT_NE(card, nullptr);
        // Moves the card to the screen point of world (0, 0), so the enemy placed 2 units above it
        // is within reach.
        card->transform.SetPosition({360.0f, 640.0f, 0.0f});
        Hero& hero = *card->GetComponent<Hero>();
        EXPECT_EQ(hero.ATT, t.GetAtt(index, 2));
        // Raised after the summon: ATT was fixed at level 2, and only something that looks the
        // level up again at attack time can see 6.
        engine::Prefs::SetInt(LevelKey(index), 6);

        Enemy& enemy = MakeEnemy({0.0f, 2.0f, 0.0f}, Row(enemyHp));
        Step();
        hero.SetAttackerTimer(-0.01f);
        Step();
        const std::vector<Missile*> thrown = Thrown();
        if (hero.Kind().IsLaser()) {
            EXPECT_TRUE(thrown.empty());
            EXPECT_EQ(enemy.HP.GetNumForSave(), std::to_string(enemyHp - t.GetAtt(index, 2)));
        } else {
            ASSERT_EQ(thrown.size(), 1u);
            EXPECT_EQ(thrown[0]->ATT, t.GetAtt(index, 6));
            engine::Destroy(thrown[0]->gameObject);
        }
        // The next index needs an empty board: a leftover card could attack too, and a leftover
        // enemy could draw the shot. The step lets the destroyed objects go before the next round.
        t.Board->HeroList.clear();
        engine::Destroy(card);
        engine::Destroy(enemy.gameObject);
        t.EnemyList.clear();
        Step();
    }
}

TEST_F(HeroTest, WeakThrowSwitchSilencesOnlyTheWeakHeroes) {
    MakeController();
    engine::Prefs::SetBool(Consts::Key_WeakThrowOn, false);
    // Enough hit points to outlive the attacks of all four heroes, so each of them has a target.
    MakeEnemy({0.0f, 2.0f, 0.0f}, Row(100000));
    struct Case {
        int index;
        bool heard;
    };
    // The switch divides the heroes between index 9, which falls silent, and index 10, which is
    // still heard.
    for (const Case& c : std::vector<Case>{{0, false}, {9, false}, {10, true}, {14, true}}) {
        SCOPED_TRACE(c.index);
        Hero& hero = MakeHero(c.index);
        BattleTemplates::SetUpHero(*hero.gameObject, c.index);
        Step();
        hero.SetAttackerTimer(-0.01f);
        Step();
        auto* source = hero.gameObject->GetComponent<engine::AudioSource>();
        // A missing audio source counts as silence, so the check holds whether or not a silent
        // hero has one.
        EXPECT_EQ(source != nullptr && source->IsPlaying(), c.heard);
        engine::Destroy(hero.gameObject);
    }
}

}  // namespace game::battletest
