#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using BodyType = Rigidbody2D::BodyType;

// Records every contact callback with the fixed step it arrived in. Objects
// that may be destroyed also write "label:kind" lines to a journal the test owns.
struct ContactLog : Behaviour {
    std::string label;
    std::vector<std::string>* journal = nullptr;
    std::vector<int64_t> enterSteps;
    std::vector<int64_t> staySteps;
    std::vector<Collider2D*> triggerOthers;
    std::optional<Collision2D> lastEnter;
    std::function<void(ContactLog&, const Collision2D&)> onEnter;
    std::function<void(ContactLog&, Collider2D&)> onTrigger;

    static int64_t Step() { return Engine::Current().FixedStepCount(); }

    void OnCollisionEnter2D(const Collision2D& c) override {
        enterSteps.push_back(Step());
        lastEnter = c;
        Note("enter");
        if (onEnter) onEnter(*this, c);
    }
    void OnCollisionStay2D(const Collision2D&) override {
        staySteps.push_back(Step());
        Note("stay");
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        triggerOthers.push_back(&other);
        Note("trigger");
        if (onTrigger) onTrigger(*this, other);
    }
    void Note(const char* kind) {
        if (journal) journal->push_back(label + ":" + kind);
    }
};

size_t Count(const std::vector<std::string>& journal, const std::string& line) {
    return static_cast<size_t>(std::count(journal.begin(), journal.end(), line));
}

size_t CountPrefix(const std::vector<std::string>& journal, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(journal.begin(), journal.end(),
                                             [&](const std::string& l) { return l.starts_with(prefix); }));
}

// Moves its object by hand every fixed step, as game code moving a transform does.
struct Mover : Behaviour {
    Vec2 perSecond{};
    void FixedUpdate() override { transform->localPosition += Vec3(perSecond * Time::deltaTime); }
};

struct Actor {
    GameObject* go = nullptr;
    Rigidbody2D* body = nullptr;
    CircleCollider2D* collider = nullptr;
    ContactLog* log = nullptr;
};

// A circle at `at`; `type` empty means a collider without a rigidbody.
Actor MakeCircle(const std::string& name, Vec2 at, std::optional<BodyType> type = BodyType::Dynamic,
                 float radius = 0.5f, bool trigger = false, Vec2 velocity = {}) {
    Actor a;
    a.go = GameObject::Create(name);
    a.go->transform.localPosition = Vec3(at);
    if (type) {
        a.body = a.go->AddComponent<Rigidbody2D>();
        a.body->bodyType = *type;
        a.body->SetVelocity(velocity);
    }
    a.collider = a.go->AddComponent<CircleCollider2D>();
    a.collider->radius = radius;
    a.collider->isTrigger = trigger;
    a.log = a.go->AddComponent<ContactLog>();
    return a;
}

Vec2 PositionOf(const Actor& a) { return a.go->transform.Position().XY(); }

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { engine.AddSubsystem(&physics); }
    void TearDown() override { SceneManager::ResetState(); }

    Engine engine;
    PhysicsWorld physics;
};

// Consecutive steps, each once: what "once per step" means.
void ExpectOncePerStep(const std::vector<int64_t>& steps) {
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i], steps[i - 1] + 1) << "at " << i;
}

TEST_F(PhysicsTest, CollisionEntersOnceStaysEveryStepAndStopsAfterSeparating) {
    Actor a = MakeCircle("a", {-2, 0}, BodyType::Dynamic, 0.5f, false, {2, 0});
    Actor b = MakeCircle("b", {2, 0}, BodyType::Dynamic, 0.5f, false, {-2, 0});

    engine.Frames(60);  // they meet after 0.75 s and stop against each other

    for (Actor* self : {&a, &b}) {
        Actor* other = self == &a ? &b : &a;
        ASSERT_EQ(self->log->enterSteps.size(), 1u) << self->go->name;
        ASSERT_FALSE(self->log->staySteps.empty());
        EXPECT_EQ(self->log->staySteps.front(), self->log->enterSteps.front() + 1);
        EXPECT_EQ(self->log->staySteps.back(), engine.FixedStepCount() - 1);
        ExpectOncePerStep(self->log->staySteps);
        const Collision2D& c = *self->log->lastEnter;
        EXPECT_EQ(c.gameObject, other->go);
        EXPECT_EQ(c.collider, other->collider);
        EXPECT_EQ(c.otherCollider, self->collider);
        EXPECT_EQ(c.rigidbody, other->body);
        // The normal points away from the other, the point sits between them.
        const float away = PositionOf(*self).x < PositionOf(*other).x ? -1.0f : 1.0f;
        EXPECT_NEAR(c.normal.x, away, 1e-4f);
        EXPECT_NEAR(c.point.y, 0.0f, 1e-4f);
        EXPECT_LT(std::abs(c.point.x), 0.6f);
    }
    EXPECT_TRUE(a.log->triggerOthers.empty());
    EXPECT_NEAR(PositionOf(b).x - PositionOf(a).x, 1.0f, 0.02f);  // touching, not overlapping

    a.body->SetVelocity({-3, 0});
    b.body->SetVelocity({3, 0});
    engine.Frames(3);
    const size_t staysA = a.log->staySteps.size();
    const size_t staysB = b.log->staySteps.size();
    engine.Frames(60);
    EXPECT_EQ(a.log->staySteps.size(), staysA);
    EXPECT_EQ(b.log->staySteps.size(), staysB);
    EXPECT_EQ(a.log->enterSteps.size(), 1u);
    EXPECT_EQ(b.log->enterSteps.size(), 1u);
}

TEST_F(PhysicsTest, EverySolidPairStaysEachStepAndASensorPairNever) {
    struct Case {
        const char* name;
        std::optional<BodyType> type;  // of what the moving circle runs into
        bool trigger;
    };
    const Case cases[] = {
        {"dynamic", BodyType::Dynamic, false},
        {"static collider", std::nullopt, false},
        {"kinematic", BodyType::Kinematic, false},
        {"trigger on a dynamic body", BodyType::Dynamic, true},
    };
    // All at once, far apart, so every kind of pair is in the same world's
    // contacts at every step, each beside the others.
    std::vector<std::pair<Actor, Actor>> pairs;
    float y = 0.0f;
    for (const Case& c : cases) {
        Actor mover = MakeCircle(std::string(c.name) + " mover", {-2, y}, BodyType::Dynamic, 0.5f, false, {2, 0});
        Actor other = MakeCircle(c.name, {0, y}, c.type, 0.5f, c.trigger);
        pairs.emplace_back(mover, other);
        y += 10.0f;
    }

    engine.Frames(60);

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (const Actor* side : {&pairs[i].first, &pairs[i].second}) {
            const ContactLog& log = *side->log;
            if (cases[i].trigger) {
                EXPECT_TRUE(log.enterSteps.empty());
                EXPECT_TRUE(log.staySteps.empty());
                EXPECT_EQ(log.triggerOthers.size(), 1u);
                continue;
            }
            ASSERT_EQ(log.enterSteps.size(), 1u);
            ASSERT_FALSE(log.staySteps.empty());
            EXPECT_EQ(log.staySteps.front(), log.enterSteps.front() + 1);
            EXPECT_EQ(log.staySteps.back(), engine.FixedStepCount() - 1);
            ExpectOncePerStep(log.staySteps);
        }
    }
}

TEST_F(PhysicsTest, TriggerProjectileEntersOnceOnBothSidesAndPassesThrough) {
    struct Case {
        const char* name;
        std::optional<BodyType> type;  // how the projectile moves
    };
    for (const Case& tc : {Case{"dynamic", BodyType::Dynamic}, Case{"kinematic", BodyType::Kinematic},
                           Case{"moved by code, no rigidbody", std::nullopt}}) {
        SCOPED_TRACE(tc.name);
        Actor enemy = MakeCircle("enemy", {0, 0});
        Actor shot = MakeCircle("shot", {-3, 0}, tc.type, 0.1f, true, {5, 0});
        if (!tc.type) shot.go->AddComponent<Mover>()->perSecond = {5, 0};

        engine.Frames(120);  // 2 s: from x=-3 right through the enemy to x=7

        ASSERT_EQ(shot.log->triggerOthers.size(), 1u);
        EXPECT_EQ(shot.log->triggerOthers[0], enemy.collider);
        ASSERT_EQ(enemy.log->triggerOthers.size(), 1u);
        EXPECT_EQ(enemy.log->triggerOthers[0], shot.collider);
        EXPECT_TRUE(shot.log->enterSteps.empty() && shot.log->staySteps.empty());
        EXPECT_TRUE(enemy.log->enterSteps.empty() && enemy.log->staySteps.empty());
        EXPECT_NEAR(PositionOf(shot).x, 7.0f, 1e-3f);
        EXPECT_NEAR(PositionOf(shot).y, 0.0f, 1e-6f);
        if (shot.body) {
            EXPECT_EQ(shot.body->GetVelocity(), Vec2(5, 0));
        }
        EXPECT_EQ(PositionOf(enemy), Vec2(0, 0));
        EXPECT_EQ(enemy.body->GetVelocity(), Vec2(0, 0));
        Destroy(enemy.go);
        Destroy(shot.go);
        engine.Frames(1);
        EXPECT_EQ(physics.BodyCount(), 0u);
    }
}

// Kinematic triggers (thrown projectiles) are tested by the engine rather
// than by Box2D; they must keep Box2D's rules.
TEST_F(PhysicsTest, KinematicTriggersMeetOnlyDynamicShapesAndMeetThemAgainAfterParting) {
    Actor enemy = MakeCircle("enemy", {0, 0});
    Actor wall = MakeCircle("wall", {0, 2}, std::nullopt);                      // static
    Actor mover = MakeCircle("mover", {0, 4}, BodyType::Kinematic, 0.5f, false);  // kinematic, solid
    Actor shot = MakeCircle("shot", {-3, 0}, BodyType::Kinematic, 0.1f, true, {5, 0});

    engine.Frames(120);  // through the enemy once
    ASSERT_EQ(shot.log->triggerOthers.size(), 1u);
    EXPECT_EQ(shot.log->triggerOthers[0], enemy.collider);
    ASSERT_EQ(enemy.log->triggerOthers.size(), 1u);

    // Onto the static and the kinematic one: neither is met.
    shot.body->SetVelocity({0, 0});
    for (float y : {2.0f, 4.0f}) {
        shot.go->transform.SetPosition({0, y, 0});
        engine.Frames(5);
    }
    EXPECT_EQ(shot.log->triggerOthers.size(), 1u);
    EXPECT_TRUE(wall.log->triggerOthers.empty());
    EXPECT_TRUE(mover.log->triggerOthers.empty());

    // Put back onto the enemy after parting: a new meeting.
    shot.go->transform.SetPosition({0, 0, 0});
    engine.Frames(5);
    EXPECT_EQ(shot.log->triggerOthers.size(), 2u);
    EXPECT_EQ(enemy.log->triggerOthers.size(), 2u);

    // Turned solid while touching: it pushes and is pushed no more as a
    // trigger, and meets the enemy as a collision.
    shot.body->bodyType = BodyType::Dynamic;
    shot.collider->isTrigger = false;
    engine.Frames(5);
    EXPECT_EQ(shot.log->triggerOthers.size(), 2u);
    EXPECT_EQ(shot.log->enterSteps.size(), 1u);
}

// A kinematic body carrying nothing solid (a thrown projectile) is kept out
// of Box2D and moved by the engine; it must end exactly where Box2D moves a
// kinematic body that does carry a solid shape, and it goes into Box2D and
// out again as a solid shape comes and goes, without a jump.
TEST_F(PhysicsTest, KinematicBodyWithNothingSolidStaysOutOfBox2DAndMovesAsBox2DWould) {
    struct Case {
        const char* name;
        Vec2 velocity;
        float spin;  // degrees per second
    };
    for (const Case& tc : {Case{"straight", {5.0f, -3.0f}, 0.0f}, Case{"turning", {-0.7f, 12.5f}, 240.0f},
                           Case{"only turning", {0.0f, 0.0f}, -90.0f}}) {
        SCOPED_TRACE(tc.name);
        Actor shot = MakeCircle("shot", {0.3f, -1.1f}, BodyType::Kinematic, 0.1f, true, tc.velocity);
        Actor block = MakeCircle("block", {0.3f, -1.1f}, BodyType::Kinematic, 0.1f, false, tc.velocity);
        shot.body->SetAngularVelocity(tc.spin);
        block.body->SetAngularVelocity(tc.spin);

        engine.Frames(50);
        EXPECT_EQ(physics.BodyCount(), 1u);  // the block's only
        EXPECT_TRUE(shot.body->IsSimulated());
        EXPECT_TRUE(shot.collider->IsSimulated());
        EXPECT_EQ(PositionOf(shot), PositionOf(block));
        EXPECT_EQ(shot.go->transform.Rotation(), block.go->transform.Rotation());
        EXPECT_EQ(shot.body->GetVelocity(), block.body->GetVelocity());
        EXPECT_EQ(shot.body->GetAngularVelocity(), block.body->GetAngularVelocity());

        // Solid for a while: into Box2D, and on along the same path.
        shot.collider->isTrigger = false;
        engine.Frames(20);
        EXPECT_EQ(physics.BodyCount(), 2u);
        shot.collider->isTrigger = true;
        engine.Frames(20);
        EXPECT_EQ(physics.BodyCount(), 1u);
        EXPECT_EQ(PositionOf(shot), PositionOf(block));
        EXPECT_EQ(shot.go->transform.Rotation(), block.go->transform.Rotation());

        // Made dynamic: into Box2D with its motion.
        shot.body->SetBodyType(BodyType::Dynamic);
        block.body->SetBodyType(BodyType::Dynamic);
        engine.Frames(5);
        EXPECT_EQ(physics.BodyCount(), 2u);
        EXPECT_NEAR(shot.body->GetVelocity().x, tc.velocity.x, 1e-5f);
        EXPECT_NEAR(shot.body->GetVelocity().y, tc.velocity.y, 1e-5f);

        Destroy(shot.go);
        Destroy(block.go);
        engine.Frames(1);
        EXPECT_EQ(physics.BodyCount(), 0u);
    }
}

TEST_F(PhysicsTest, CallbacksThatEndThePairStopFurtherDeliveries) {
    // The first behaviour on "actor" ends the pair in its enter; the second one
    // on the same object must hear nothing, and neither side hears anything later.
    struct Case {
        const char* name;
        std::function<void(GameObject& self, const Collision2D&)> end;
        bool otherSurvives;
    };
    const Case cases[] = {
        {"destroys the other", [](GameObject&, const Collision2D& c) { Destroy(c.gameObject); }, false},
        {"destroys itself", [](GameObject& self, const Collision2D&) { Destroy(&self); }, true},
        {"destroys the other's collider", [](GameObject&, const Collision2D& c) { Destroy(c.collider); }, true},
        {"deactivates the other", [](GameObject&, const Collision2D& c) { c.gameObject->SetActive(false); }, true},
        {"disables its own collider", [](GameObject&, const Collision2D& c) { c.otherCollider->SetEnabled(false); },
         true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::vector<std::string> journal;
        Actor actor = MakeCircle("actor", {-1, 0}, BodyType::Dynamic, 0.5f, false, {2, 0});
        auto* later = actor.go->AddComponent<ContactLog>();
        Actor other = MakeCircle("other", {1, 0}, BodyType::Dynamic, 0.5f, false, {-2, 0});
        for (auto [log, label] : {std::pair{actor.log, "actor"}, {later, "later"}, {other.log, "other"}}) {
            log->label = label;
            log->journal = &journal;
        }
        GameObject* self = actor.go;
        actor.log->onEnter = [&tc, self](ContactLog&, const Collision2D& c) { tc.end(*self, c); };
        Handle<GameObject> actorHandle = actor.go;
        Handle<GameObject> otherHandle = other.go;

        engine.Frames(60);

        EXPECT_EQ(Count(journal, "actor:enter"), 1u);
        EXPECT_EQ(Count(journal, "actor:stay"), 0u);
        EXPECT_EQ(CountPrefix(journal, "later:"), 0u);
        // Whether "other" heard the enter first depends on Box2D's pair
        // order; it never hears more.
        EXPECT_LE(Count(journal, "other:enter"), 1u);
        EXPECT_EQ(Count(journal, "other:stay"), 0u);
        EXPECT_EQ(static_cast<bool>(otherHandle), tc.otherSurvives);
        if (actorHandle) Destroy(actorHandle.Get());
        if (otherHandle) Destroy(otherHandle.Get());
        engine.Frames(1);
        EXPECT_EQ(physics.BodyCount(), 0u);
    }
}

TEST_F(PhysicsTest, ObjectsDestroyedEarlierInTheStepGetNoLaterContacts) {
    // One shot lands on two enemies in the same step and destroys itself at
    // the first: the second enemy must not hear of it.
    Actor left = MakeCircle("left", {-0.5f, 0});
    Actor right = MakeCircle("right", {0.5f, 0});
    Actor shot = MakeCircle("shot", {0, 3}, BodyType::Kinematic, 0.2f, true, {0, -10});
    std::vector<std::string> journal;
    shot.log->label = "shot";
    shot.log->journal = &journal;
    shot.log->onTrigger = [](ContactLog& log, Collider2D&) { Destroy(log.gameObject); };

    engine.Frames(30);

    EXPECT_EQ(Count(journal, "shot:trigger"), 1u);
    EXPECT_LE(left.log->triggerOthers.size() + right.log->triggerOthers.size(), 1u);
    EXPECT_EQ(physics.BodyCount(), 2u);
}

TEST_F(PhysicsTest, SceneLoadedFromACallbackDropsTheRestOfTheStep) {
    SceneManager::Register("physics-empty", [] {});
    Actor a = MakeCircle("a", {-1, 0}, BodyType::Dynamic, 0.5f, false, {2, 0});
    MakeCircle("b", {1, 0}, BodyType::Dynamic, 0.5f, false, {-2, 0});
    MakeCircle("c", {0, 1.2f}, BodyType::Dynamic, 0.5f, false, {0, -2});
    a.log->onEnter = [](ContactLog&, const Collision2D&) { SceneManager::LoadSceneImmediately("physics-empty"); };

    engine.Frames(60);

    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_TRUE(engine.GetWorld().Objects().empty());
}

TEST_F(PhysicsTest, DynamicBodyMovesItsTransformByItsVelocity) {
    Actor a = MakeCircle("a", {1, 2}, BodyType::Dynamic, 0.5f, false, {3, -1.5f});
    a.body->SetAngularVelocity(90.0f);
    Actor frozen = MakeCircle("frozen", {10, 0}, BodyType::Dynamic, 0.5f, false, {1, 0});
    frozen.body->freezeRotation = true;
    frozen.body->SetAngularVelocity(90.0f);

    engine.Frames(60);  // one second of game time

    EXPECT_EQ(engine.FixedStepCount(), 50);
    EXPECT_NEAR(PositionOf(a).x, 4.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(a).y, 0.5f, 1e-3f);
    EXPECT_NEAR(a.go->transform.Rotation(), 90.0f, 1e-2f);
    EXPECT_NEAR(a.body->GetAngularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(frozen).x, 11.0f, 1e-3f);
    EXPECT_EQ(frozen.go->transform.Rotation(), 0.0f);
}

TEST_F(PhysicsTest, WritesWorldPositionsUnderAParentAndKeepsDepth) {
    GameObject* root = GameObject::Create("root");
    root->transform.localPosition = {5, 5, 0};
    root->transform.localScale = {2, 2, 1};
    GameObject* go = GameObject::Create("child", &root->transform);
    go->transform.localPosition = {0, 0, -3};
    go->AddComponent<Rigidbody2D>()->SetVelocity({1, 0});
    go->AddComponent<CircleCollider2D>();

    engine.Frames(60);

    const Vec3 p = go->transform.Position();
    EXPECT_NEAR(p.x, 6.0f, 1e-3f);
    EXPECT_NEAR(p.y, 5.0f, 1e-3f);
    EXPECT_NEAR(go->transform.localPosition.x, 0.5f, 1e-3f);
    EXPECT_EQ(go->transform.localPosition.z, -3.0f);
}

TEST_F(PhysicsTest, TimeScaleTwoStepsTwiceAsOftenPerFrame) {
    Actor a = MakeCircle("a", {0, 0}, BodyType::Dynamic, 0.5f, false, {2, 0});
    engine.Frames(30);
    EXPECT_EQ(engine.FixedStepCount(), 25);
    EXPECT_NEAR(PositionOf(a).x, 1.0f, 1e-3f);

    Time::timeScale = 2.0f;
    engine.Frames(30);
    EXPECT_EQ(engine.FixedStepCount(), 75);
    EXPECT_NEAR(PositionOf(a).x, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, MassSharesMomentumInAHeadOnHit) {
    // With no bounce both end up moving together: v = m1 v1 / (m1 + m2).
    struct Case {
        float lightMass, heavyMass, expected;
    };
    for (const Case& tc : {Case{1, 3, 1.0f}, Case{3, 1, 3.0f}, Case{1, 1, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << tc.lightMass << " into " << tc.heavyMass);
        Actor mover = MakeCircle("mover", {-2, 0}, BodyType::Dynamic, 0.5f, false, {4, 0});
        Actor target = MakeCircle("target", {0, 0});
        mover.body->mass = tc.lightMass;
        target.body->mass = tc.heavyMass;
        engine.Frames(45);
        EXPECT_NEAR(mover.body->GetVelocity().x, tc.expected, 0.02f);
        EXPECT_NEAR(target.body->GetVelocity().x, tc.expected, 0.02f);
        Destroy(mover.go);
        Destroy(target.go);
        engine.Frames(1);
    }
}

TEST_F(PhysicsTest, BodiesFollowTransformsMovedByCode) {
    // A pusher moved by code into a resting ball must shove it, whatever
    // carries the pusher's collider; physics never moves the pusher itself.
    struct Case {
        const char* name;
        std::optional<BodyType> type;
    };
    for (const Case& tc : {Case{"kinematic", BodyType::Kinematic}, Case{"static rigidbody", BodyType::Static},
                           Case{"no rigidbody", std::nullopt}}) {
        SCOPED_TRACE(tc.name);
        Actor pusher = MakeCircle("pusher", {0, 0}, tc.type);
        pusher.go->AddComponent<Mover>()->perSecond = {2, 0};
        Actor ball = MakeCircle("ball", {2, 0});

        engine.Frames(60);  // pusher to x=2; ball pushed ahead of it

        EXPECT_NEAR(PositionOf(pusher).x, 2.0f, 1e-4f);
        EXPECT_EQ(PositionOf(pusher).y, 0.0f);
        EXPECT_EQ(ball.log->enterSteps.size(), 1u);
        EXPECT_GT(PositionOf(ball).x, 2.6f);
        Destroy(pusher.go);
        Destroy(ball.go);
        engine.Frames(1);
    }
}

TEST_F(PhysicsTest, MovingADynamicBodyByHandTeleportsItAndKeepsItsVelocity) {
    Actor a = MakeCircle("a", {0, 0}, BodyType::Dynamic, 0.5f, false, {1, 0});
    engine.Frames(30);
    a.go->transform.SetPosition({10, 10, 0});
    engine.Frames(30);
    EXPECT_NEAR(PositionOf(a).x, 10.5f, 1e-3f);
    EXPECT_NEAR(PositionOf(a).y, 10.0f, 1e-3f);
    EXPECT_EQ(a.body->GetVelocity(), Vec2(1, 0));
}

TEST_F(PhysicsTest, DestroyingTheRigidbodyLeavesAStaticColliderOnALivingObject) {
    Actor wall = MakeCircle("wall", {0, 0}, BodyType::Dynamic, 0.5f, false, {1, 0});
    engine.Frames(30);
    const Vec2 stoppedAt = PositionOf(wall);
    EXPECT_EQ(wall.collider->AttachedRigidbody(), wall.body);

    Destroy(wall.body);
    engine.Frames(3);  // removed at the frame's end, re-made at the next step
    ASSERT_EQ(wall.go->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(wall.collider->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(wall.collider->IsSimulated());
    EXPECT_EQ(physics.BodyCount(), 1u);

    Actor ball = MakeCircle("ball", {stoppedAt.x + 3, 0}, BodyType::Dynamic, 0.5f, false, {-2, 0});
    engine.Frames(90);
    ASSERT_EQ(ball.log->enterSteps.size(), 1u);
    EXPECT_EQ(ball.log->lastEnter->rigidbody, nullptr);
    EXPECT_EQ(ball.log->lastEnter->gameObject, wall.go);
    EXPECT_NEAR(PositionOf(wall).x, stoppedAt.x, 1e-3f);
    EXPECT_NEAR(PositionOf(ball).x, stoppedAt.x + 1.0f, 0.02f);

    // A new rigidbody takes the collider back.
    auto* body = wall.go->AddComponent<Rigidbody2D>();
    body->SetVelocity({0, 1});
    engine.Frames(60);
    EXPECT_EQ(wall.collider->AttachedRigidbody(), body);
    EXPECT_NEAR(PositionOf(wall).y, 1.0f, 1e-2f);
    EXPECT_EQ(physics.BodyCount(), 2u);
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersTakeNoPart) {
    struct Case {
        const char* name;
        std::function<void(Actor&, bool on)> toggle;
    };
    const Case cases[] = {
        {"object", [](Actor& a, bool on) { a.go->SetActive(on); }},
        {"parent", [](Actor& a, bool on) { a.go->transform.Parent()->gameObject->SetActive(on); }},
        {"collider", [](Actor& a, bool on) { a.collider->SetEnabled(on); }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        GameObject* parent = GameObject::Create("parent");
        Actor block = MakeCircle("block", {0, 0});
        block.go->transform.SetParent(&parent->transform);
        Actor ball = MakeCircle("ball", {-3, 0}, BodyType::Dynamic, 0.5f, false, {4, 0});
        tc.toggle(block, false);

        engine.Frames(90);  // the ball passes through where the block is
        EXPECT_TRUE(ball.log->enterSteps.empty());
        EXPECT_TRUE(block.log->enterSteps.empty());
        EXPECT_NEAR(PositionOf(ball).x, 3.0f, 1e-3f);

        // Back on, it takes part again where it stands.
        ball.go->transform.SetPosition({-3, 0, 0});
        ball.body->SetVelocity({4, 0});
        tc.toggle(block, true);
        engine.Frames(90);
        EXPECT_EQ(ball.log->enterSteps.size(), 1u);
        EXPECT_LT(PositionOf(ball).x, PositionOf(block).x);
        Destroy(parent);
        Destroy(ball.go);
        engine.Frames(1);
        EXPECT_EQ(physics.BodyCount(), 0u);
    }
}

TEST_F(PhysicsTest, RadiusFollowsTheLargerScaleWithoutRestartingContacts) {
    Actor post = MakeCircle("post", {0, 0}, std::nullopt);
    post.go->transform.localScale = {3, 1, 1};  // radius 1.5
    Actor ball = MakeCircle("ball", {5, 0}, BodyType::Dynamic, 0.5f, false, {-2, 0});

    engine.Frames(150);
    EXPECT_NEAR(PositionOf(ball).x, 2.0f, 0.02f);
    ASSERT_EQ(ball.log->enterSteps.size(), 1u);

    // Growing in place pushes the ball out and keeps the running contact.
    post.go->transform.localScale = {1, 4, 1};  // radius 2
    ball.body->SetVelocity({-0.5f, 0});
    engine.Frames(60);
    EXPECT_NEAR(PositionOf(ball).x, 2.5f, 0.05f);
    EXPECT_EQ(ball.log->enterSteps.size(), 1u);
    EXPECT_EQ(ball.log->staySteps.back(), engine.FixedStepCount() - 1);
}

TEST_F(PhysicsTest, OffsetTurnsAndScalesWithTheObject) {
    // A post whose circle sits 1 unit to its local right; turned 90 degrees
    // and scaled 2 it sits 2 units above the object.
    Actor post = MakeCircle("post", {0, 0}, std::nullopt);
    post.collider->offset = {1, 0};
    post.go->transform.localRotation = 90.0f;
    post.go->transform.localScale = {2, 2, 1};  // radius 1
    Actor ball = MakeCircle("ball", {0, 6}, BodyType::Dynamic, 0.5f, false, {0, -2});

    engine.Frames(150);
    ASSERT_EQ(ball.log->enterSteps.size(), 1u);
    EXPECT_NEAR(PositionOf(ball).y, 3.5f, 0.02f);
    EXPECT_NEAR(ball.log->lastEnter->normal.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, ChildColliderFollowsItsObjectAndIgnoresIt) {
    // A range ring on a moving unit: it must not shove or detect the unit
    // itself, but it does find others as the unit carries it along.
    Actor unit = MakeCircle("unit", {0, 0}, BodyType::Dynamic, 0.5f, false, {1, 0});
    GameObject* ring = GameObject::Create("ring", &unit.go->transform);
    auto* ringCollider = ring->AddComponent<CircleCollider2D>();
    ringCollider->radius = 1.0f;
    ringCollider->isTrigger = true;
    auto* ringLog = ring->AddComponent<ContactLog>();
    Actor target = MakeCircle("target", {4, 0});

    engine.Frames(165);  // the ring reaches the target at 2.5 s, the unit only at 3 s

    EXPECT_EQ(unit.body->GetVelocity(), Vec2(1, 0));
    EXPECT_TRUE(unit.log->triggerOthers.empty());
    ASSERT_EQ(ringLog->triggerOthers.size(), 1u);
    EXPECT_EQ(ringLog->triggerOthers[0], target.collider);
    EXPECT_EQ(ringCollider->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ChangingBodyTypeAfterCreation) {
    Actor a = MakeCircle("a", {0, 0}, BodyType::Dynamic, 0.5f, false, {1, 0});
    engine.Frames(30);
    a.body->SetBodyType(BodyType::Static);
    engine.Frames(30);
    EXPECT_NEAR(PositionOf(a).x, 0.5f, 1e-3f);
    a.body->bodyType = BodyType::Kinematic;  // a plain field write counts too
    a.body->SetVelocity({0, 2});
    engine.Frames(30);
    EXPECT_NEAR(PositionOf(a).y, 1.0f, 1e-3f);
}

TEST(PhysicsLifetimeTest, StartsAndShutsDownInEitherOrder) {
    {
        PhysicsWorld physics;
        Engine engine;
        engine.AddSubsystem(&physics);
        MakeCircle("a", {0, 0}, BodyType::Dynamic, 0.5f, false, {1, 0});
        MakeCircle("b", {2, 0}, std::nullopt);
        DontDestroyOnLoad(MakeCircle("kept", {5, 0}).go);
        engine.Frames(10);
        EXPECT_EQ(physics.BodyCount(), 3u);
        SceneManager::Register("physics-empty", [] {});
        SceneManager::LoadSceneImmediately("physics-empty");
        EXPECT_EQ(physics.BodyCount(), 1u);
        SceneManager::ResetState();
    }  // engine first, then physics
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    {
        Engine engine;
        auto physics = std::make_unique<PhysicsWorld>();
        engine.AddSubsystem(physics.get());
        Actor a = MakeCircle("a", {0, 0}, BodyType::Dynamic, 0.5f, false, {1, 0});
        engine.Frames(30);
        physics.reset();  // physics first: components stop being simulated
        EXPECT_FALSE(a.body->IsSimulated());
        EXPECT_NEAR(a.body->GetVelocity().x, 1.0f, 1e-6f);
        const Vec2 at = PositionOf(a);
        engine.Frames(30);
        EXPECT_EQ(PositionOf(a), at);
    }
    {
        Engine engine;
        Actor a = MakeCircle("made before the simulation", {0, 0}, BodyType::Dynamic, 0.5f, false, {1, 0});
        PhysicsWorld physics;
        engine.AddSubsystem(&physics);
        engine.Frames(60);
        EXPECT_NEAR(PositionOf(a).x, 1.0f, 1e-3f);
    }
}

// Explosions are triggers without a body: they meet the dynamic bodies they
// are placed over, once each, and nothing static or kinematic.
TEST_F(PhysicsTest, TriggerWithoutBodyMeetsTheDynamicBodiesItCovers) {
    Actor near = MakeCircle("near", {0.8f, 0});
    Actor far = MakeCircle("far", {6, 0});
    Actor wall = MakeCircle("wall", {-1, 0}, std::nullopt, 0.4f);
    Actor mover = MakeCircle("mover", {0, -1}, BodyType::Kinematic, 0.4f);
    Actor blast = MakeCircle("blast", {0, 0}, std::nullopt, 1.5f, true);

    engine.Frames(10);
    ASSERT_EQ(blast.log->triggerOthers.size(), 1u);
    EXPECT_EQ(blast.log->triggerOthers[0], near.collider);
    ASSERT_EQ(near.log->triggerOthers.size(), 1u);
    EXPECT_EQ(near.log->triggerOthers[0], blast.collider);
    EXPECT_TRUE(far.log->triggerOthers.empty());
    EXPECT_TRUE(wall.log->triggerOthers.empty() && mover.log->triggerOthers.empty());
    EXPECT_EQ(PositionOf(near), Vec2(0.8f, 0));  // a trigger shoves nothing

    // Moved over the far one (as a pooled explosion is placed again).
    blast.go->transform.SetPosition({6, 0, 0});
    engine.Frames(2);
    ASSERT_EQ(blast.log->triggerOthers.size(), 2u);
    EXPECT_EQ(blast.log->triggerOthers[1], far.collider);
    EXPECT_EQ(far.log->triggerOthers.size(), 1u);

    // Switched off and on again where it stands: a new meeting.
    blast.go->SetActive(false);
    engine.Frames(2);
    blast.go->SetActive(true);
    engine.Frames(2);
    EXPECT_EQ(blast.log->triggerOthers.size(), 3u);
    EXPECT_EQ(far.log->triggerOthers.size(), 2u);
}

// Projectiles among a crowd of mixed sizes: each meets exactly the bodies
// its circle overlaps, whether the battle is small enough for every pair to
// be tried or large enough for the engine's grid and its cells.
TEST_F(PhysicsTest, ProbesAmongACrowdMeetExactlyTheBodiesTheyOverlap) {
    struct Size {
        int crowd;
        int shots;
        float spread;
    };
    SceneManager::Register("physics-empty", [] {});
    for (const Size size : {Size{60, 150, 10.0f}, Size{12, 20, 3.0f}}) {
        SCOPED_TRACE(size.crowd);
        SceneManager::LoadSceneImmediately("physics-empty");
        Rng rng(17);
        struct Placed {
            Actor actor;
            Vec2 at;
            float radius;
        };
        std::vector<Placed> crowd;
        for (int i = 0; i < size.crowd; ++i) {
            const Vec2 at{rng.Range(-size.spread, size.spread), rng.Range(-size.spread, size.spread)};
            const float radius = i % 10 == 0 ? 3.0f : rng.Range(0.2f, 0.6f);
            crowd.push_back({MakeCircle("enemy", at, BodyType::Dynamic, radius), at, radius});
            crowd.back().actor.body->mass = 1000.0f;
        }
        std::vector<Placed> shots;
        for (int i = 0; i < size.shots; ++i) {
            const float reach = size.spread * 1.2f;
            const Vec2 at{rng.Range(-reach, reach), rng.Range(-reach, reach)};
            shots.push_back({MakeCircle("shot", at, BodyType::Kinematic, 0.3f, true), at, 0.3f});
        }
        // One step: the crowd's own overlaps have moved nobody yet when the
        // projectiles are tested.
        const int64_t step = engine.FixedStepCount();
        while (engine.FixedStepCount() == step) engine.Frames(1);
        ASSERT_EQ(engine.FixedStepCount(), step + 1);
        size_t meetings = 0;
        for (const Placed& shot : shots) {
            std::vector<Collider2D*> expected;
            for (const Placed& enemy : crowd) {
                const float reach = shot.radius + enemy.radius;
                if ((shot.at - enemy.at).SqrLength() < reach * reach) expected.push_back(enemy.actor.collider);
            }
            std::vector<Collider2D*> met = shot.actor.log->triggerOthers;
            std::sort(met.begin(), met.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(met, expected);
            meetings += met.size();
        }
        EXPECT_GT(meetings, 0u);
    }
}

// A blast covering a large crowd meets each body once while it stays, again
// after it leaves and comes back, and no one else when one of them is gone
// (which reorders the crowd).
TEST_F(PhysicsTest, ProbeOverALargeCrowdMeetsEachBodyOncePerVisit) {
    Actor blast = MakeCircle("blast", {0, 0}, std::nullopt, 10.0f, true);
    std::vector<Actor> crowd;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 8; ++column) {
            crowd.push_back(MakeCircle("enemy", {-5.25f + 1.5f * static_cast<float>(column), -3.0f + 1.5f * static_cast<float>(row)},
                                       BodyType::Dynamic, 0.3f));
        }
    }
    engine.Frames(10);
    ASSERT_EQ(blast.log->triggerOthers.size(), crowd.size());
    for (const Actor& enemy : crowd) EXPECT_EQ(enemy.log->triggerOthers.size(), 1u);

    // Every third one steps out for a while and comes back.
    for (size_t i = 0; i < crowd.size(); i += 3) crowd[i].go->transform.SetPosition({50, 0, 0});
    engine.Frames(5);
    for (size_t i = 0; i < crowd.size(); i += 3) {
        crowd[i].go->transform.SetPosition({-5.25f + 1.5f * static_cast<float>(i % 8), -3.0f + 1.5f * static_cast<float>(i / 8), 0});
    }
    engine.Frames(5);
    Destroy(crowd[5].go);
    engine.Frames(5);
    size_t back = 0;
    for (size_t i = 0; i < crowd.size(); ++i) {
        if (i == 5) continue;
        EXPECT_EQ(crowd[i].log->triggerOthers.size(), i % 3 == 0 ? 2u : 1u) << i;
        back += i % 3 == 0 ? 1 : 0;
    }
    EXPECT_EQ(blast.log->triggerOthers.size(), crowd.size() + back);
}

// What the probes test against is kept from step to step; every change that
// alters it between steps must reach them: a body turned kinematic and back,
// an object moved under the probe's own (which it then never meets), a body
// added, a shape grown in place.
TEST_F(PhysicsTest, ProbesFollowTheBodiesAndShapesChangedBetweenSteps) {
    Actor blast = MakeCircle("blast", {0, 0}, std::nullopt, 1.0f, true);
    Actor turned = MakeCircle("turned", {0.5f, 0}, BodyType::Dynamic, 0.3f);
    Actor adopted = MakeCircle("adopted", {-0.5f, 0}, BodyType::Dynamic, 0.3f);
    Actor grown = MakeCircle("grown", {3, 0}, BodyType::Dynamic, 0.3f);
    for (const Actor* a : {&turned, &adopted, &grown}) a->body->mass = 1000.0f;
    engine.Frames(3);
    ASSERT_EQ(blast.log->triggerOthers.size(), 2u);
    const auto meetings = [&](const Actor& a) { return a.log->triggerOthers.size(); };

    // Each leaves the blast's sight and comes back changed.
    struct Change {
        const char* name;
        std::function<void()> apply;
        const Actor* actor;
        size_t meetingsAfter;  // the actor's, after it is put back over the blast
    };
    const std::vector<Change> changes{
        {"turned kinematic", [&] { turned.body->SetBodyType(BodyType::Kinematic); }, &turned, 1u},
        {"turned dynamic again", [&] { turned.body->SetBodyType(BodyType::Dynamic); }, &turned, 2u},
        {"moved under the blast", [&] { adopted.go->transform.SetParent(&blast.go->transform); }, &adopted, 1u},
        {"grown to reach it", [&] { grown.collider->radius = 2.5f; }, &grown, 1u},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const Actor& a = *change.actor;
        const Vec3 home = a.go->transform.Position();
        if (change.actor != &grown) a.go->transform.SetPosition({20, 0, 0});
        engine.Frames(2);
        change.apply();
        a.go->transform.SetPosition(home);
        engine.Frames(2);
        EXPECT_EQ(meetings(a), change.meetingsAfter);
    }
    Actor late = MakeCircle("late", {0, 0.5f}, BodyType::Dynamic, 0.3f);
    late.body->mass = 1000.0f;
    engine.Frames(2);
    EXPECT_EQ(meetings(late), 1u);
    // The last body made takes the place of one destroyed before it, and
    // is still met where it stands, as the destroyed one no longer is.
    Destroy(turned.go);
    late.go->transform.SetPosition({20, 0, 0});
    engine.Frames(2);
    late.go->transform.SetPosition({0, 0.5f, 0});
    engine.Frames(2);
    EXPECT_EQ(meetings(late), 2u);
    EXPECT_EQ(meetings(grown), 1u);
}

// A probe meets the bodies it covers in the order of the bodies' list, also
// after a projectile's removal moved the last body into its place.
TEST_F(PhysicsTest, ProbesMeetBodiesInTheListsOrderAfterAProjectileGoes) {
    Actor shot = MakeCircle("shot", {10, 10}, BodyType::Kinematic, 0.1f, true);
    Actor first = MakeCircle("first", {-0.5f, 0}, BodyType::Dynamic, 0.3f);
    Actor last = MakeCircle("last", {0.5f, 0}, BodyType::Dynamic, 0.3f);
    for (const Actor* a : {&first, &last}) a->body->mass = 1000.0f;
    Actor blast = MakeCircle("blast", {0, 5}, std::nullopt, 1.0f, true);
    engine.Frames(3);
    Destroy(shot.go);
    engine.Frames(2);
    blast.go->transform.SetPosition({0, 0, 0});
    engine.Frames(2);
    ASSERT_EQ(blast.log->triggerOthers.size(), 2u);
    EXPECT_EQ(blast.log->triggerOthers[0], last.collider);
    EXPECT_EQ(blast.log->triggerOthers[1], first.collider);
}

// A projectile whose body is destroyed while the object lives on is let go
// of, as one whose body is disabled: its trigger stays where the object is,
// tested as a trigger without a body.
TEST_F(PhysicsTest, AProjectileLosingItsBodyKeepsItsTriggerWhereItStands) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "disabled");
        Actor enemy = MakeCircle("enemy", {0, 0});
        enemy.body->mass = 1000.0f;
        Actor shot = MakeCircle("shot", {-3, 0}, BodyType::Kinematic, 0.2f, true, {1, 0});
        engine.Frames(3);
        ASSERT_TRUE(shot.body->IsSimulated());
        if (destroyed) {
            Destroy(shot.body);
        } else {
            shot.body->SetEnabled(false);
        }
        engine.Frames(3);
        EXPECT_TRUE(shot.collider->IsSimulated());
        EXPECT_EQ(shot.collider->AttachedRigidbody(), nullptr);
        const float x = PositionOf(shot).x;
        engine.Frames(30);
        EXPECT_EQ(PositionOf(shot).x, x);  // nothing moves it now
        EXPECT_TRUE(shot.log->triggerOthers.empty());
        shot.go->transform.SetPosition({0.3f, 0, 0});
        engine.Frames(2);
        ASSERT_EQ(shot.log->triggerOthers.size(), 1u);
        EXPECT_EQ(shot.log->triggerOthers[0], enemy.collider);
        Destroy(enemy.go);
        Destroy(shot.go);
        engine.Frames(1);
    }
}

// A behaviour may say whom it cares about; contacts with anyone else reach
// none of its callbacks, while the other side still hears them.
TEST_F(PhysicsTest, ContactsReachOnlyBehavioursThatHearTheOtherObject) {
    struct Picky : ContactLog {
        bool HearsContactWith(const GameObject& other) const override { return other.tag == "friend"; }
    };
    GameObject* centre = GameObject::Create("centre");
    centre->AddComponent<CircleCollider2D>()->radius = 0.5f;
    auto* picky = centre->AddComponent<Picky>();
    Actor friendly = MakeCircle("friendly", {-3, 0}, BodyType::Dynamic, 0.5f, false, {3, 0});
    friendly.go->tag = "friend";
    Actor stranger = MakeCircle("stranger", {3, 0}, BodyType::Dynamic, 0.5f, false, {-3, 0});

    engine.Frames(90);

    ASSERT_EQ(picky->enterSteps.size(), 1u);
    EXPECT_EQ(picky->lastEnter->gameObject, friendly.go);
    EXPECT_FALSE(picky->staySteps.empty());
    EXPECT_EQ(friendly.log->enterSteps.size(), 1u);
    EXPECT_EQ(stranger.log->enterSteps.size(), 1u);
    EXPECT_EQ(stranger.log->lastEnter->gameObject, centre);
    EXPECT_FALSE(stranger.log->staySteps.empty());
}

// What a collider keeps about who hears whom is asked again when a listener
// joins its object: a contact nobody heard reaches a behaviour added while
// it lasts, at the next step, and one that hears only another tag stays
// deaf to it.
TEST_F(PhysicsTest, ABehaviourAddedDuringAContactHearsItsNextStay) {
    struct Hears : ContactLog {
        std::string heard;
        bool HearsContactWith(const GameObject& other) const override { return other.tag == heard; }
    };
    GameObject* centre = GameObject::Create("centre");
    centre->AddComponent<CircleCollider2D>()->radius = 0.5f;
    GameObject* pusher = GameObject::Create("pusher");
    pusher->transform.localPosition = Vec3(Vec2{-3.0f, 0.0f});
    pusher->tag = "friend";
    pusher->AddComponent<Rigidbody2D>()->SetVelocity({3.0f, 0.0f});
    pusher->AddComponent<CircleCollider2D>()->radius = 0.5f;

    engine.Frames(90);
    ASSERT_EQ(physics.ContactCount(), 1u);
    auto* listener = centre->AddComponent<Hears>();
    listener->heard = "friend";
    auto* deaf = centre->AddComponent<Hears>();
    deaf->heard = "stranger";
    const int64_t added = engine.FixedStepCount();
    engine.Frames(10);

    ASSERT_FALSE(listener->staySteps.empty());
    EXPECT_EQ(listener->staySteps.front(), added) << "the first step after it joined";
    EXPECT_TRUE(deaf->staySteps.empty());
    EXPECT_TRUE(deaf->enterSteps.empty());
}

}  // namespace
}  // namespace engine
