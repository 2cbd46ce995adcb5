// The engine's small rules that the game's draws, geometry and events lean
// on, each as a table.
#include "engine/core/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Rng.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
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

// Per-step hooks are called on exactly the behaviours whose class overrides
// them, wherever in the chain of classes the override sits, and an override
// that calls the empty default is still called on every step.
std::vector<std::string> g_hookCalls;

struct NoHooks : Behaviour {};
struct UpdateOnly : Behaviour {
    void Update() override { g_hookCalls.push_back("Update"); }
};
struct InheritsUpdate : UpdateOnly {};
struct FixedOnly : Behaviour {
    void FixedUpdate() override { g_hookCalls.push_back("FixedUpdate"); }
};
struct CallsTheDefaults : Behaviour {
    void FixedUpdate() override {
        Behaviour::FixedUpdate();
        g_hookCalls.push_back("FixedUpdate");
    }
    void Update() override {
        Behaviour::Update();
        g_hookCalls.push_back("Update");
    }
};
struct ContactsOnly : Behaviour {
    void OnCollisionEnter2D(const Collision2D&) override {}
    void OnTriggerEnter2D(Collider2D&) override {}
};
struct StaysOnly : Behaviour {
    void OnCollisionStay2D(const Collision2D&) override {}
};

TEST(CoreRules, OnlyTheHooksAClassOverridesAreCalled) {
    constexpr uint8_t F = Behaviour::HookFixedUpdate;
    constexpr uint8_t U = Behaviour::HookUpdate;
    constexpr uint8_t CE = Behaviour::HookCollisionEnter;
    constexpr uint8_t CS = Behaviour::HookCollisionStay;
    constexpr uint8_t TE = Behaviour::HookTriggerEnter;
    struct Case {
        const char* name;
        std::function<Behaviour*(GameObject&)> add;
        uint8_t hooks;
        std::vector<std::string> callsPerFrame;
    };
    const Case cases[] = {
        {"none", [](GameObject& o) { return o.AddComponent<NoHooks>(); }, 0, {}},
        {"plain behaviour", [](GameObject& o) { return o.AddComponent<Behaviour>(); }, 0, {}},
        {"update", [](GameObject& o) { return o.AddComponent<UpdateOnly>(); }, U, {"Update"}},
        {"inherited update", [](GameObject& o) { return o.AddComponent<InheritsUpdate>(); }, U, {"Update"}},
        {"fixed update", [](GameObject& o) { return o.AddComponent<FixedOnly>(); }, F, {"FixedUpdate"}},
        {"calls the defaults", [](GameObject& o) { return o.AddComponent<CallsTheDefaults>(); }, F | U,
         {"FixedUpdate", "Update"}},
        {"contacts", [](GameObject& o) { return o.AddComponent<ContactsOnly>(); }, CE | TE, {}},
        {"stays", [](GameObject& o) { return o.AddComponent<StaysOnly>(); }, CS, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Behaviour* b = c.add(*GameObject::Create("object"));
        for (const Behaviour::Hook hook : {Behaviour::HookFixedUpdate, Behaviour::HookUpdate,
                                           Behaviour::HookCollisionEnter, Behaviour::HookCollisionStay,
                                           Behaviour::HookTriggerEnter}) {
            EXPECT_EQ(b->Declares(hook), (c.hooks & hook) != 0) << "hook bit " << int(hook);
        }
        for (int frame = 0; frame < 3; ++frame) {
            g_hookCalls.clear();
            engine.Frame(0.02f);  // exactly one fixed step
            EXPECT_EQ(g_hookCalls, c.callsPerFrame) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace engine
