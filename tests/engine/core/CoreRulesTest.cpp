// The engine's small rules that the game's draws, geometry and events lean
// on, each as a table.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Rng.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

// Integer ranges exclude their maximum (the game's draws count on it: a
// draw of 0 to 10 is a tenth for each digit); float ranges include both ends.
TEST(CoreRules, IntegerRangesExcludeTheirMaximum) {
    struct Case {
        int min;
        int max;
        std::set<int> seen;
    };
    const Case cases[] = {{0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {-2, 1, {-2, -1, 0}}, {5, 6, {5}}, {7, 7, {7}},
                          {9, 3, {9}}};
    Rng rng(12345u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(rng.Range(c.min, c.max));
        EXPECT_EQ(seen, c.seen);
    }
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = rng.Range(0.0f, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

// A point taken into a turned, scaled, moved parent's space and back lands
// where it was; a turn of +90 degrees is counter-clockwise.
TEST(CoreRules, InverseTransformUndoesTheTransform) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {3.0f, -2.0f, 0.0f};
    parent->transform.localScale = {2.0f, 0.5f, 1.0f};
    struct Case {
        float rotation;
        Vec3 local;
        Vec3 world;
    };
    const Case cases[] = {{0.0f, {1.0f, 2.0f, 0.0f}, {5.0f, -1.0f, 0.0f}},
                          {90.0f, {1.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
                          {-90.0f, {1.0f, 0.0f, 0.0f}, {3.0f, -4.0f, 0.0f}},
                          {180.0f, {0.0f, 2.0f, 0.0f}, {3.0f, -3.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        parent->transform.localRotation = c.rotation;
        const Vec3 world = parent->transform.TransformPoint(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        const Vec3 back = parent->transform.InverseTransformPoint(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4f);
        EXPECT_NEAR(back.y, c.local.y, 1e-4f);
    }
}

// Parenting into one's own subtree (or to oneself) is refused and changes
// nothing; any other parent is taken.
TEST(CoreRules, NoObjectIsParentedIntoItsOwnSubtree) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform);
    GameObject* grandchild = GameObject::Create("grandchild", &child->transform);
    GameObject* other = GameObject::Create("other");
    struct Case {
        GameObject* object;
        GameObject* newParent;
        GameObject* expectedParent;
    };
    const Case cases[] = {{root, child, nullptr},
                          {root, grandchild, nullptr},
                          {child, child, root},
                          {child, other, other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->name + " under " + c.newParent->name);
        c.object->transform.SetParent(&c.newParent->transform);
        Transform* parent = c.object->transform.Parent();
        EXPECT_EQ(parent ? parent->gameObject : nullptr, c.expectedParent);
    }
    EXPECT_EQ(grandchild->transform.Parent(), &child->transform);
}

// A listener added while the event is raised waits for the next raise; one
// removed during the raise is not called after its removal.
TEST(CoreRules, ListenersAddedDuringARaiseWaitForTheNext) {
    Event<> event;
    std::vector<int> calls;
    int late = 0;
    int second = 0;
    event.Subscribe([&] {
        calls.push_back(1);
        if (late == 0) late = event.Subscribe([&] { calls.push_back(3); });
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Invoke();
    EXPECT_EQ(calls, std::vector<int>({1}));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, std::vector<int>({1, 3}));
}

}  // namespace
}  // namespace engine
