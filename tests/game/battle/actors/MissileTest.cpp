/*
 * Checks the life of a projectile from aim to removal, including the explosion some of them leave
 * behind. A missile flies to the spot it was aimed at; a hit or an arrival reserves its removal,
 * and it disappears once RemoveDelay has passed. Between the two the object still exists but must
 * do no more harm, which is why many tests wait for IsDestroyReserved first and for the handle to
 * turn false afterwards. The enemies stand still, so flight times follow from distance and speed.
 */
#include "game/battle/actors/BattleFixture.h"

#include "game/battle/actors/Explosion.h"
#include "game/battle/actors/Missile.h"

namespace game::battletest {

class MissileTest : public BattleTest {
protected:
    // The controller has to exist before any launch, since each missile is handed it as
    // TitleScript.
    MissileTest() { MakeController(); }

    // A projectile from `path` at `from`, aimed at `target`.
    Missile& Launch(const char* path, engine::Vec3 from, Enemy& target, int att, float speed = 6.0f) {
        // Copies the named template under the missiles object, then overrides the values a test
        // cares about. SetTarget comes last, so it runs with position, attack and speed already in
        // place.
        const engine::Template* original = engine::Resources::LoadTemplate(path);
        engine::GameObject* obj = engine::Instantiate(*original, &missiles->transform);
        obj->transform.SetPosition(from);
        auto* missile = obj->GetComponent<Missile>();
        missile->TitleScript = title;
        missile->ATT = att;
        missile->Speed = speed;
        missile->SetTarget(*target.transform);
        return *missile;
    }

    Missile& Plain(engine::Vec3 from, Enemy& target, int att) {
        Missile& m = Launch(BattleTemplates::MissilePath, from, target, att);
        // No spin, for tests that only look at path and damage.
        m.Rotate = false;
        return m;
    }

    Enemy& Still(engine::Vec3 at, int hp) { return MakeEnemy(at, EnemyInfo(EnemyTypes::Normal, hp, 1, 0.0f)); }
};

TEST_F(MissileTest, HitsReduceHitPointsUntilTheEnemyDies) {
    Step();
    Enemy& enemy = Still({0.0f, 2.0f, 0.0f}, 5);
    engine::Handle<engine::GameObject> enemyObject = enemy.gameObject;
    // Two units at speed 6 take about a third of a second, so the one-second wait covers flight
    // and removal.
    engine::Handle<engine::GameObject> first = Plain({}, enemy, 3).gameObject;
    StepSeconds(1.0f);
    EXPECT_FALSE(first) << "removed at the hit";
    EXPECT_EQ(enemy.HP.GetNumForSave(), "2");

    // The second 3 is more than the 2 hit points left; the enemy dies from it, and both missiles
    // must be gone from their parent.
    Plain({}, enemy, 3);
    StepSeconds(1.0f);
    EXPECT_FALSE(enemyObject);
    EXPECT_EQ(missiles->transform.ChildCount(), 0);
}

TEST_F(MissileTest, ArrivalAtTheAimedSpotRemovesItWithoutHarm) {
    Step();
    Enemy& enemy = Still({0.0f, 2.0f, 0.0f}, 5);
    Missile& missile = Plain({}, enemy, 3);
    missile.RemoveDelay = 0.2f;  // keeps it in sight where it stopped
    engine::Handle<engine::GameObject> obj = missile.gameObject;
    // The missile does not follow, so it still heads for (0, 2), the spot stored at the aim. The
    // enemy is now out of its path and keeps its 5 hit points.
    enemy.transform->SetPosition({3.0f, 5.0f, 0.0f});  // steps away after the aim
    for (int frame = 0; frame < 60 && !missile.IsDestroyReserved(); ++frame) Step();
    ASSERT_TRUE(missile.IsDestroyReserved());
    // The tolerance is far below the 0.1 units flown per frame, so the missile must stop on the
    // spot itself and not a partial step before or past it.
    EXPECT_NEAR(missile.transform->Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(missile.transform->Position().y, 2.0f, 1e-5f);
    StepSeconds(0.3f);
    EXPECT_FALSE(obj);
    EXPECT_EQ(enemy.HP.GetNumForSave(), "5");
}

TEST_F(MissileTest, DelayedRemovalFreezesAtTheHitPoint) {
    Step();
    Enemy& enemy = Still({0.0f, 2.0f, 0.0f}, 50);
    Missile& missile = Plain({}, enemy, 3);
    missile.RemoveDelay = 0.5f;
    engine::Handle<engine::GameObject> obj = missile.gameObject;
    while (!missile.IsDestroyReserved()) Step();
    EXPECT_EQ(enemy.HP.GetNumForSave(), "47") << "damage at the hit, not at removal";
    const engine::Vec3 at = missile.transform->Position();
    // 0.45 s is still inside the delay of 0.5 s; the further 0.1 s goes past it. The enemy must
    // not be hurt a second time while the missile stays in contact.
    StepSeconds(0.45f);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->transform.Position(), at);
    StepSeconds(0.1f);
    EXPECT_FALSE(obj);
    EXPECT_EQ(enemy.HP.GetNumForSave(), "47");
}

TEST_F(MissileTest, SecondHitAfterTheReservationIsIgnored) {
    Step();
    Enemy& a = Still({2.0f, 0.0f, 0.0f}, 10);
    Enemy& b = Still({-2.0f, 0.0f, 0.0f}, 10);
    Missile& missile = Plain({}, a, 4);
    // Called directly, without flight, to put two hits and a removal into one frame. The first hit
    // reserves the removal and takes 10 to 6; the calls after it must do nothing.
    missile.HitTheTarget(*a.transform);
    missile.HitTheTarget(*b.transform);
    missile.RemoveMissile();
    EXPECT_EQ(a.HP.GetNumForSave(), "6");
    EXPECT_EQ(b.HP.GetNumForSave(), "10");
}

TEST_F(MissileTest, ExplosiveMissileExplodesTheNextFrameWithItsAttack) {
    Step();
    Enemy& enemy = Still({0.0f, 1.0f, 0.0f}, 100);
    Missile& missile = Launch("Prefabs/bullet4", {}, enemy, 9);
    missile.RemoveDelay = 0.0f;
    engine::Handle<engine::GameObject> obj = missile.gameObject;
    while (!missile.IsDestroyReserved()) Step();
    // The hit only starts the removal. The damage comes from the explosion that appears a frame
    // later with the missile's attack: 100 - 9 = 91.
    EXPECT_EQ(enemy.HP.GetNumForSave(), "100") << "the missile itself hurts nobody";
    ASSERT_TRUE(obj);
    Step();
    EXPECT_FALSE(obj);
    Explosion* explosion = nullptr;
    // The pool also keeps inactive objects for reuse, so only an active child can be the explosion
    // just made.
    for (engine::Transform* child : title->Pool->transform->Children()) {
        if (child->gameObject->ActiveSelf()) explosion = child->gameObject->GetComponent<Explosion>();
    }
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->ATT, 9);
    StepSeconds(0.1f);
    EXPECT_EQ(enemy.HP.GetNumForSave(), "91");
}

TEST_F(MissileTest, FollowMissileWhoseTargetVanishes) {
    Step();
    Enemy& enemy = Still({0.0f, 3.0f, 0.0f}, 100);
    Missile& plain = Plain({}, enemy, 1);
    plain.Follow = true;
    // Unlike the plain one, this one gets no Follow flag here and relies on its template for it.
    Missile& explosive = Launch("Prefabs/bullet3", {0.5f, 0.0f, 0.0f}, enemy, 7);
    engine::Handle<engine::GameObject> plainObject = plain.gameObject;
    engine::Handle<engine::GameObject> explosiveObject = explosive.gameObject;
    Step();
    // The target moves, then vanishes: the aimed-at spot is never reached.
    enemy.transform->SetPosition({1.5f, 2.0f, 0.0f});
    Step();
    engine::Destroy(enemy.gameObject);
    // Only four steps have run, about 0.4 units of flight, so neither missile can have arrived.
    // The plain one is gone because its target is.
    Step(2);
    EXPECT_FALSE(plainObject) << "nothing left to follow";
    ASSERT_TRUE(explosiveObject) << "an explosive one flies on to where the target was";
    // From near (0.5, 0) to the last known spot (1.5, 2) is about 2.2 units, under 0.4 s at speed
    // 6.
    StepSeconds(1.0f);
    EXPECT_FALSE(explosiveObject) << "and goes off there";
}

TEST_F(MissileTest, SpinIsDrawnAroundTheTemplateValueAndAppliedPerFrame) {
    Step();
    Enemy& enemy = Still({0.0f, 5.0f, 0.0f}, 100);
    // The spin is random, so the range is checked on twenty missiles. Speed 0.1 keeps them in
    // flight during the two steps.
    for (int i = 0; i < 20; ++i) {
        Missile& missile = Launch(BattleTemplates::MissilePath, {}, enemy, 1, 0.1f);
        // Read before the first step, while it still holds the template's value; that step
        // replaces it with the drawn one. The trailing underscore is there because template is a
        // keyword.
        const float template_ = missile.RotateSpeed;
        Step();
        EXPECT_GE(missile.RotateSpeed, -template_);
        EXPECT_LE(missile.RotateSpeed, template_ * 1.1f);
        const float before = missile.transform->localRotation;
        Step();
        // The full RotateSpeed is added per frame, not scaled by the frame time.
        EXPECT_NEAR(missile.transform->localRotation - before, missile.RotateSpeed, 1e-3f);
    }
}

}  // namespace game::battletest
