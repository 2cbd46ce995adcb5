// The time scale speeds up routines, tweens and the fixed step alike.
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Ease.h"
#include "engine/core/Sequence.h"
#include "engine/core/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Doubles the time scale and checks that a coroutine, a linear tween and the fixed step all
// advance by game time rather than by frame count. The two behaviours keep a record of what
// happened to them, wake times in one and a step count in the other, and the test reads those
// records after running whole frames.
struct Waiter : Behaviour {
    std::vector<double> wokeAt;
    Routine WaitTwice() {
        co_await WaitForSeconds(1.0f);
        wokeAt.push_back(Time::timeAsDouble);
        co_await WaitForSeconds(1.0f);
        wokeAt.push_back(Time::timeAsDouble);
    }
};

struct FixedCounter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class TimeTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(TimeTest, TimeScaleTwoRunsRoutinesTweensAndFixedStepsTwiceAsFast) {
    Time::timeScale = 2.0f;
    auto* go = GameObject::Create("a");
    auto* waiter = go->AddComponent<Waiter>();
    auto* counter = go->AddComponent<FixedCounter>();
    waiter->StartCoroutine(waiter->WaitTwice());
    Tween::LocalMoveX(go->transform, 10.0f, 1.0f).SetEase(Ease::Linear);

    engine.Frames(30);  // half a second of real time, one second of game time
    ASSERT_EQ(waiter->wokeAt.size(), 1u);
    // At this scale a frame covers 2/60 s of game time, so the wake may land up to one such frame
    // off.
    EXPECT_NEAR(waiter->wokeAt[0], 1.0, 1.0 / 30);
    EXPECT_NEAR(go->transform.localPosition.x, 10.0f, 1e-4f);
    EXPECT_EQ(counter->steps, 50);  // 1 s of game time / 0.02

    engine.Frames(30);
    EXPECT_EQ(waiter->wokeAt.size(), 2u);
}

}  // namespace
