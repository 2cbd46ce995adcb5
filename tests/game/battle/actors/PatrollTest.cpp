/*
 * Moves a patrolling object over waypoints and checks its route, its pauses, its end event and its
 * chase of a target. Each test builds a mover with its settings before the first frame, then steps
 * time and reads the position, PatrolIndex or the event count. PatrolIndex names the waypoint
 * being walked to, so a change of it marks an arrival. The expected positions follow from a
 * walking speed of 4 units per second at 60 frames per second.
 */
#include "game/battle/actors/BattleFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "game/battle/actors/Patroll.h"

#include <vector>

namespace game::battletest {

class PatrollTest : public BattleTest {
protected:
    engine::GameObject* Point(engine::Vec3 p, bool withSprite = false) {
        engine::GameObject* obj = engine::GameObject::Create("point");
        obj->transform.SetPosition(p);
        if (withSprite) obj->AddComponent<engine::SpriteRenderer>();
        return obj;
    }

    // The points are filled in before any frame runs, so the component already has its whole route
    // when it starts.
    Patroll& Mover(engine::Vec3 at, std::vector<engine::Vec3> points) {
        engine::GameObject* obj = engine::GameObject::Create("mover");
        obj->transform.SetPosition(at);
        auto* patroll = obj->AddComponent<Patroll>();
        for (engine::Vec3 p : points) patroll->PatrolPoints.emplace_back(Point(p));
        return *patroll;
    }

    // The waypoint index at each arrival, over `seconds`.
    std::vector<int> Goals(Patroll& patroll, float seconds) {
        // The list opens with the starting goal and gains an entry when the index differs after a
        // frame, so ten arrivals give eleven entries.
        std::vector<int> goals{patroll.PatrolIndex};
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            Step();
            if (patroll.PatrolIndex != goals.back()) goals.push_back(patroll.PatrolIndex);
        }
        return goals;
    }
};

TEST_F(PatrollTest, WalksBackAndForthThroughThePoints) {
    Patroll& patroll = Mover({0.0f, 0.0f, 0.0f}, {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}});
    // 4 units per second, about one unit per leg.
    std::vector<int> goals = Goals(patroll, 3.0f);
    ASSERT_GE(goals.size(), 11u);
    // A leg takes about a quarter of a second, so three seconds allow more than the ten arrivals
    // needed. The surplus is cut off because its exact number does not matter here.
    goals.resize(11);
    EXPECT_EQ(goals, (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2}));
}

TEST_F(PatrollTest, WaitsAtEachPoint) {
    Patroll& patroll = Mover({0.0f, 0.0f, 0.0f}, {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}});
    patroll.StayAtPointTime = 1.0f;
    // The mover starts on P0, so the first frame already counts as an arrival: the index moves on
    // to 1 and the wait of 1 s begins. It still stands at 0.9 s and has left by 1.1 s.
    Step();
    EXPECT_EQ(patroll.PatrolIndex, 1) << "already at P0";
    StepSeconds(0.9f);
    EXPECT_EQ(patroll.transform->Position().x, 0.0f);
    StepSeconds(0.2f);
    EXPECT_GT(patroll.transform->Position().x, 0.0f);
    StepSeconds(0.6f);  // two units at four per second, and the arrival
    EXPECT_EQ(patroll.PatrolIndex, 0);
    EXPECT_GT(patroll.StayTimeLeft(), 0.0f);
}

TEST_F(PatrollTest, StopsForGoodAtTheLastPoint) {
    Patroll& patroll = Mover({0.0f, 0.0f, 0.0f}, {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}});
    patroll.StopAtTheEnd = true;
    int ended = 0;
    patroll.OnPatrollEnded.Subscribe([&ended] { ++ended; });
    // Three units take about 0.75 s. The rest of the time shows that the event is not raised again
    // and that the mover does not turn back.
    StepSeconds(3.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(patroll.IsFinished());
    EXPECT_NEAR(patroll.transform->Position().x, 3.0f, 0.2f);
}

TEST_F(PatrollTest, NoPointsRaisesTheEndAtStartAndStandsStill) {
    Patroll& patroll = Mover({1.0f, 1.0f, 0.0f}, {});
    int ended = 0;
    // Subscribed before the first frame, because with an empty route the event comes at the start
    // and a later listener would miss it.
    patroll.OnPatrollEnded.Subscribe([&ended] { ++ended; });
    StepSeconds(0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(patroll.transform->Position(), engine::Vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(PatrollTest, FrozenChaseWalksAndStopsWithinRange) {
    // The empty route does not keep the mover from chasing a target that is set by hand.
    Patroll& patroll = Mover({0.0f, 0.0f, 0.0f}, {});
    patroll.IsTargetFound = true;
    patroll.Target = Point({10.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(patroll.transform->Position().x, 4.0f / 60.0f, 1e-4f) << "walk speed, not run speed";
    StepSeconds(3.0f);
    // In 3 s it could walk 12 units and pass the target at 10, so halting near 5 comes from the
    // range check. The tolerance is one frame's step, 4/60, as the check falls between steps.
    EXPECT_NEAR(patroll.transform->Position().x, 5.0f, 4.0f / 60.0f + 1e-3f);
    EXPECT_FLOAT_EQ(patroll.transform->Rotation(), 0.0f);
}

TEST_F(PatrollTest, CompanionKeepsItsOffsetAndMovesFirst) {
    Patroll& patroll = Mover({0.0f, 0.0f, 0.0f}, {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
    engine::GameObject* company = Point({0.0f, 1.0f, 0.0f});
    patroll.Company = company;
    // Starting with goal 1 skips the arrival at P0, so all of the half second is walking: 2 units.
    patroll.PatrolIndex = 1;
    StepSeconds(0.5f);
    const engine::Vec3 m = patroll.transform->Position();
    const engine::Vec3 c = company->transform.Position();
    EXPECT_NEAR(m.x, 2.0f, 0.05f);
    // A companion one frame behind would be about 0.067 off, far more than this tolerance.
    EXPECT_NEAR(c.x, m.x, 1e-4f);
    EXPECT_NEAR(c.y, 1.0f, 1e-4f);
}

TEST_F(PatrollTest, RotatingModeFacesAndWalksTowardsTheGoal) {
    Patroll& patroll = Mover({0.0f, 0.0f, 0.0f}, {{0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}});
    patroll.FreezeRotation = false;
    patroll.PatrolIndex = 1;
    StepSeconds(0.5f);
    // The goal lies straight up, which is 90 degrees when 0 faces right.
    EXPECT_NEAR(patroll.transform->Rotation(), 90.0f, 0.01f);
    EXPECT_NEAR(patroll.transform->Position().y, 2.0f, 0.05f);
    EXPECT_NEAR(patroll.transform->Position().x, 0.0f, 1e-3f);
}

TEST_F(PatrollTest, PointSpritesAreRemovedWhenAsked) {
    engine::GameObject* obj = engine::GameObject::Create("mover");
    auto* patroll = obj->AddComponent<Patroll>();
    patroll->RemoveIfPointHasSprite = true;
    engine::GameObject* a = Point({}, true);
    patroll->PatrolPoints.emplace_back(a);
    // Sprites are stripped in two places: at the start for points already listed, and in
    // SetPatrollPoints for points handed over later.
    Step();
    EXPECT_EQ(a->GetComponent<engine::SpriteRenderer>(), nullptr);
    engine::GameObject* b = Point({1.0f, 0.0f, 0.0f}, true);
    patroll->SetPatrollPoints({a, b});
    EXPECT_EQ(b->GetComponent<engine::SpriteRenderer>(), nullptr);

    patroll->MoveToPatrollPointImmediately(1);
    EXPECT_EQ(obj->transform.Position(), engine::Vec3(1.0f, 0.0f, 0.0f));
    // With two points, 2 is one past the last valid index; the call is ignored and the mover stays
    // at the second point.
    patroll->MoveToPatrollPointImmediately(2);
    EXPECT_EQ(obj->transform.Position(), engine::Vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace game::battletest
