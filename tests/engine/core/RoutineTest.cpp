// A routine runs in game time and ends with the object that runs it.
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Writes where the test reads, so the test can still look after the
// waiter is gone.
struct Waiter : Behaviour {
    std::vector<double>* wokeAt = nullptr;
    Routine WaitTwice() {
        co_await WaitForSeconds(1.0f);
        wokeAt->push_back(Time::timeAsDouble);
        co_await WaitForSeconds(1.0f);
        wokeAt->push_back(Time::timeAsDouble);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(RoutineTest, WakesInGameTimeAndEndsWithItsOwner) {
    auto* go = GameObject::Create("a");
    std::vector<double> wokeAt;
    auto* waiter = go->AddComponent<Waiter>();
    waiter->wokeAt = &wokeAt;
    waiter->StartCoroutine(waiter->WaitTwice());
    engine.Frames(61);
    ASSERT_EQ(wokeAt.size(), 1u);
    EXPECT_NEAR(wokeAt[0], 1.0, 1.0 / 60);
    Destroy(go);
    engine.Frames(180);
    EXPECT_EQ(wokeAt.size(), 1u);
    EXPECT_EQ(engine.GetWorld().Routines().Count(), 0u);
}

}  // namespace
