/*
 * Checks how an enemy moves, takes hits and hurts the girl, by running the battle frame by frame
 * and reading its body, tint and hit points. A typical test places a girl and an enemy, steps once
 * so the enemy picks its velocity, then hits, pauses or moves it and steps again. Sixty steps make
 * one second, so frame counts stand for exact times. Objects that may die during a test are
 * watched through handles, which turn false once the object is destroyed.
 */
#include "game/battle/actors/BattleFixture.h"

#include "game/battle/actors/Explosion.h"
#include "game/battle/actors/ExplosionTypes.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

namespace game::battletest {

// Adds two readers to the shared battle fixture, plus a girl ten units to the right. That is
// inside the twenty-unit sight limit, so an enemy at the origin walks towards positive x at its
// normal speed.
class EnemyTest : public BattleTest {
protected:
    // Reads the velocity the enemy last set on its body, not the distance it really covered; tests
    // that care about distance compare positions as well.
    static engine::Vec2 Velocity(const Enemy& enemy) {
        return enemy.gameObject->GetComponent<engine::Rigidbody2D>()->GetVelocity();
    }
    static engine::Color Tint(const Enemy& enemy) { return enemy.gameObject->GetComponent<engine::SpriteRenderer>()->color; }

    // A target far to the right that nothing touches.
    Unit& FarTarget() { return MakeGirl({10.0f, 0.0f, 0.0f}, 1000); }
};

// The values differ from one another, so a swapped field would show. The constructor takes type,
// hit points, attack and speed in that order, and the hit points fill both the current value and
// HPMax.
TEST_F(EnemyTest, InitGivesTheRowsNumbers) {
    Enemy& enemy = MakeEnemy({}, EnemyInfo(EnemyTypes::GoldTeeth, 410, 12, 0.3f));
    EXPECT_EQ(enemy.HP.GetNumForSave(), "410");
    EXPECT_EQ(enemy.HPMax, 410);
    EXPECT_EQ(enemy.ATT, 12);
    EXPECT_EQ(enemy.EnemyType, EnemyTypes::GoldTeeth);
    EXPECT_EQ(enemy.MoveType, MoveTypes::FollowTarget);
    EXPECT_FLOAT_EQ(enemy.Speed, 0.3f);
}

TEST_F(EnemyTest, WalksAtItsSpeedAndIsKnockedBackForFourFrames) {
    Unit& target = FarTarget();
    Enemy& enemy = MakeEnemy({}, EnemyInfo(EnemyTypes::Normal, 100, 1, 0.3f), &target);
    // The velocity is set during a step, so one has to run before there is anything to read.
    Step();
    EXPECT_NEAR(Velocity(enemy).x, 0.3f, 1e-4f);
    EXPECT_NEAR(Velocity(enemy).y, 0.0f, 1e-4f);
    const float x0 = enemy.transform->Position().x;
    StepSeconds(1.0f);
    EXPECT_NEAR(enemy.transform->Position().x - x0, 0.3f, 0.03f);

    // A hit reverses the walk at three times its speed: 0.3 becomes -0.9 for KnockBackFrames
    // steps, and the step after that walks forward again.
    enemy.BeAttacked(1);
    for (int frame = 0; frame < Enemy::KnockBackFrames; ++frame) {
        Step();
        EXPECT_NEAR(Velocity(enemy).x, -0.9f, 1e-4f) << frame;
    }
    Step();
    EXPECT_NEAR(Velocity(enemy).x, 0.3f, 1e-4f);
}

TEST_F(EnemyTest, OnlyTheFirstNineHitsKnockBack) {
    Unit& target = FarTarget();
    Enemy& enemy = MakeEnemy({}, EnemyInfo(EnemyTypes::Normal, 100, 1, 0.3f), &target);
    Step();
    std::vector<bool> knocked;
    for (int hit = 0; hit < 12; ++hit) {
        enemy.BeAttacked(1);
        // Read straight after the hit, because the counter drains while stepping. The steps that
        // follow let it run out, so the next reading can only come from the next hit.
        knocked.push_back(enemy.KnockBack() > 0);
        Step(Enemy::KnockBackFrames);
    }
    // Hits ten to twelve still do damage, they just no longer push: twelve hits of 1 take 100 down
    // to 88.
    EXPECT_EQ(knocked, std::vector<bool>({true, true, true, true, true, true, true, true, true, false, false, false}));
    EXPECT_EQ(enemy.HP.GetNumForSave(), "88");
}

TEST_F(EnemyTest, RedTintLastsATenthOfASecondAfterTheLastHit) {
    Unit& target = FarTarget();
    Enemy& enemy = MakeEnemy({}, EnemyInfo(EnemyTypes::Normal, 100, 1, 0.3f), &target);
    const engine::Color red{1.0f, 0.2f, 0.2f, 1.0f};
    Step();
    enemy.BeAttacked(1);
    EXPECT_EQ(Tint(enemy), red);
    Step(3);  // 0.05 s
    enemy.BeAttacked(1);
    // Eight frames, about 0.133 s, have passed since the first hit, so a tint still red here
    // proves that the second hit restarted the time.
    Step(5);  // 0.083 s after the second hit
    EXPECT_EQ(Tint(enemy), red);
    // Seven frames after the second hit is about 0.117 s, just past the tenth of a second.
    Step(2);
    EXPECT_EQ(Tint(enemy), engine::Color::White());
}

TEST_F(EnemyTest, PauseFreezesMovementKnockBackAndFlash) {
    Title& t = MakeController();
    Unit& target = FarTarget();
    Enemy& enemy = MakeEnemy({}, EnemyInfo(EnemyTypes::Normal, 100, 1, 0.3f), &target);
    Step();
    enemy.BeAttacked(1);
    t.Paused = true;
    Step();  // the physics of this frame still runs on the last velocity
    // Measured only after the first paused step, since that step may still move the enemy.
    const float x0 = enemy.transform->Position().x;
    Step(30);
    EXPECT_FLOAT_EQ(Velocity(enemy).x, 0.0f);
    EXPECT_NEAR(enemy.transform->Position().x, x0, 1e-3f);
    // Both countdowns must still hold their full starting values after 31 paused steps. The hit
    // came just before the pause, so not a single frame may have been taken off.
    EXPECT_EQ(enemy.KnockBack(), Enemy::KnockBackFrames);
    EXPECT_FLOAT_EQ(enemy.HitMatTime(), Enemy::HitFlashSeconds);
    t.Paused = false;
    // The knock-back resumes where it stopped and uses up its full length; the one extra step is
    // the first normal walking step.
    Step(Enemy::KnockBackFrames + 1);
    EXPECT_NEAR(Velocity(enemy).x, 0.3f, 1e-4f);
}

TEST_F(EnemyTest, OutOfSightOnlyBeyondTwentyUnits) {
    engine::LogCapture logs;
    Unit& target = MakeGirl({0.0f, 0.0f, 0.0f}, 1000);
    // The limit itself still counts as in sight: a distance of exactly 20 keeps the walking speed,
    // 20.5 switches to ReturnSpeed.
    Enemy& atLimit = MakeEnemy({0.0f, 20.0f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 10, 1, 0.3f), &target);
    Enemy& beyond = MakeEnemy({0.0f, -20.5f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 10, 1, 0.3f), &target);
    Step();
    EXPECT_FLOAT_EQ(atLimit.Speed, 0.3f);
    EXPECT_FLOAT_EQ(beyond.Speed, Enemy::ReturnSpeed);
    EXPECT_EQ(logs.Count("out of sight"), 1u);

    // It keeps its body, heads back at 2 units per second, and the line is
    // not repeated on the way.
    ASSERT_NE(beyond.gameObject->GetComponent<engine::Rigidbody2D>(), nullptr);
    const float y0 = beyond.transform->Position().y;
    // From -20.5 the stray is back within 20 units after a quarter of a second, yet it must cover
    // the full 2 units. So the return speed stays on after the limit is crossed.
    StepSeconds(1.0f);
    EXPECT_NEAR(beyond.transform->Position().y - y0, 2.0f, 0.1f);
    EXPECT_EQ(logs.Count("out of sight"), 1u);

    // Back within sight and thrown out again: a new stray, a new line.
    beyond.transform->SetPosition({0.0f, -25.0f, 0.0f});
    Step();
    EXPECT_EQ(logs.Count("out of sight"), 2u);
}

// Wherever an enemy strays, the battle can still end: it can be hit, it is
// hurt by explosions, and it still reaches the girl.
TEST_F(EnemyTest, AnEnemyOutOfSightCanStillBeHitAndStillReachesTheGirl) {
    // Needed here because the explosion is made through the controller.
    MakeController();
    Unit& girl = MakeGirl({0.0f, 0.0f, 0.0f}, 1000);
    Enemy& stray = MakeEnemy({0.0f, 30.0f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 100, 7, 0.3f), &girl);
    Step();
    ASSERT_EQ(stray.Speed, Enemy::ReturnSpeed);

    // The blast is placed on the stray itself, 30 units from the girl, and gets its attack by
    // hand: 100 - 40 leaves 60.
    engine::GameObject* blast = title->AddExplosion(*stray.transform, ExplosionTypes::FireBall);
    ASSERT_NE(blast, nullptr);
    blast->GetComponent<Explosion>()->ATT = 40;
    const engine::Vec3 before = stray.transform->Position();
    Step(3);
    EXPECT_EQ(stray.HP.GetNumForSave(), "60");
    // An explosion hurts; it does not throw the enemy about.
    EXPECT_LT((stray.transform->Position() - before).XY().Length(), 0.5f);

    const std::string girlHp = girl.HP.GetNumForSave();
    // A handle, so that the loop below can tell a dead girl from a hurt one without reading a
    // destroyed object. Either counts as touched.
    engine::Handle<Unit> her = &girl;
    bool touched = false;
    // Thirty units at 2 units per second take about 15 seconds; 1200 frames allow 20 and keep a
    // failing run from looping forever.
    for (int frame = 0; frame < 1200 && !touched; ++frame) {
        Step();
        touched = !her || her->HP.GetNumForSave() != girlHp;
    }
    EXPECT_TRUE(touched) << "the stray came back and touched her";
}

// An enemy with no target must not write to its body, so a velocity set from outside survives the
// step. Writing zero instead would stop whatever else moves it.
TEST_F(EnemyTest, WithoutTargetTheBodyIsLeftAlone) {
    Enemy& enemy = MakeEnemy({}, EnemyInfo(EnemyTypes::Normal, 10, 1, 0.3f));
    enemy.gameObject->GetComponent<engine::Rigidbody2D>()->SetVelocity({0.5f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(Velocity(enemy).x, 0.5f);
}

TEST_F(EnemyTest, TouchingTheGirlHurtsHerOnEveryPhysicsStep) {
    // A girl with hit points to spare, so each step's damage can be counted.
    Unit& girl = MakeGirl({0.0f, 0.0f, 0.0f}, 1000);
    // Starts just short of contact; at 0.3 units per second it closes the gap within the first
    // second and then keeps pushing.
    Enemy& enemy = MakeEnemy({0.0f, 0.6f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 10, 3, 0.3f), &girl);
    // Walk into her and keep pushing.
    StepSeconds(1.0f);
    ASSERT_LT(std::stoi(girl.HP.GetNumForSave()), 1000) << "the enemy reached her";
    const int hpBefore = std::stoi(girl.HP.GetNumForSave());
    // Damage follows physics steps rather than frames, so the expected loss is counted from the
    // engine's own step counter over the same second.
    const int64_t stepsBefore = engine.FixedStepCount();
    StepSeconds(1.0f);
    const int steps = static_cast<int>(engine.FixedStepCount() - stepsBefore);
    const int lost = hpBefore - std::stoi(girl.HP.GetNumForSave());
    // The enemy's own rule each step (3), and the girl's bump once at most.
    EXPECT_EQ(lost, 3 * steps);
    (void)enemy;
}

TEST_F(EnemyTest, TheFirstTouchKillsTheGirlAndRaisesDeadOnce) {
    Unit& girl = MakeGirl({0.0f, 0.0f, 0.0f});
    int deaths = 0;
    girl.Dead.Subscribe([&deaths] { ++deaths; });
    // Two enemies reach her in the same step.
    MakeEnemy({0.55f, 0.0f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 10, 1, 0.5f), &girl);
    // Mirrors the first enemy at the same speed, so both arrive together and the second touch
    // meets a girl who has already died. Dead must still be raised just once.
    MakeEnemy({-0.55f, 0.0f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 10, 1, 0.5f), &girl);
    // Taken while she is alive, because the reference to her must not be used after the steps
    // below.
    engine::Handle<engine::GameObject> girlObject = girl.gameObject;
    StepSeconds(0.5f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(girlObject);
}

TEST_F(EnemyTest, KillingHitDestroysTheEnemy) {
    Title& t = MakeController();
    Step();
    Enemy& enemy = MakeEnemy({}, EnemyInfo(EnemyTypes::Normal, 5, 1, 0.0f));
    engine::Handle<engine::GameObject> obj = enemy.gameObject;
    // 5 - 4 leaves 1, so the enemy lives; the next hit of 1 brings it to exactly zero, which
    // already kills.
    enemy.BeAttacked(4);
    EXPECT_EQ(enemy.HP.GetNumForSave(), "1");
    EXPECT_TRUE(obj);
    enemy.BeAttacked(1);
    EXPECT_FALSE(obj) << "gone for everyone from the killing hit";
    // The handle is already false, but the object can still be read until the next step. The extra
    // hit must leave the hit points at 0 and not take them below.
    enemy.BeAttacked(1);  // a second hit in the same frame changes nothing
    EXPECT_TRUE(enemy.HP.IsZeroOrUnder());
    EXPECT_EQ(enemy.HP.GetNumForSave(), "0");
    Step();
    EXPECT_FALSE(obj);
    (void)t;
}

}  // namespace game::battletest
