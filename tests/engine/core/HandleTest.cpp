// Handles and ids. The checked `->` is switched on for this file whatever
// the build, so its death is tested in release builds too; only handles to
// this file's own types are dereferenced here, so no other file's handles
// are compiled differently.
#define TOWNGUARD_CHECKED_HANDLES 1

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace engine {
namespace {

struct Probe : Behaviour {
    int value = 7;
};

// What a handle answers at each point of its target's life: live until
// Destroy is called on the target or on anything above it, then empty for
// good, while the target itself stays in memory to the end of the frame.
TEST(HandleRules, AHandleIsLiveExactlyUntilDestroyIsCalled) {
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& child, Probe& probe)> act;
        bool liveAfter;
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&, Probe&) {}, true},
        {"destroy the behaviour", [](GameObject&, GameObject&, Probe& p) { Destroy(&p); }, false},
        {"destroy its object", [](GameObject&, GameObject& c, Probe&) { Destroy(&c); }, false},
        {"destroy the parent", [](GameObject& p, GameObject&, Probe&) { Destroy(&p); }, false},
        {"destroy with a delay", [](GameObject&, GameObject& c, Probe&) { Destroy(&c, 1.0f); }, true},
        {"deactivate", [](GameObject&, GameObject& c, Probe&) { c.SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child", &parent->transform);
        auto* probe = child->AddComponent<Probe>();
        Handle<Probe> handle(probe);
        c.act(*parent, *child, *probe);
        EXPECT_EQ(static_cast<bool>(handle), c.liveAfter) << "right after";
        EXPECT_EQ(static_cast<bool>(Handle<Probe>(probe)), c.liveAfter) << "a handle made afterwards";
        EXPECT_EQ(probe->value, 7) << "the object itself stays until the frame ends";
        engine.Frame(0.01f);
        EXPECT_EQ(static_cast<bool>(handle), c.liveAfter) << "after the frame";
        if (c.liveAfter) {
            EXPECT_EQ(handle->value, 7);
        }
    }
}

// An object made where a removed one lived has a new id, so a handle to the
// removed one stays empty and a cache keyed by id cannot mix them up.
TEST(HandleRules, IdsAreNeverReusedEvenAtAReusedAddress) {
    Engine engine;
    auto* first = GameObject::Create("a")->AddComponent<Probe>();
    Handle<Probe> old(first);
    const void* address = first;
    const ObjectId firstId = first->Id();
    Destroy(first->gameObject);
    engine.Frame(0.01f);

    std::set<ObjectId> ids{firstId};
    bool sameAddress = false;
    for (int i = 0; i < 64; ++i) {
        auto* probe = GameObject::Create("b")->AddComponent<Probe>();
        EXPECT_TRUE(ids.insert(probe->Id()).second) << "ids are never handed out twice";
        sameAddress = sameAddress || static_cast<const void*>(probe) == address;
        EXPECT_FALSE(old) << "the old handle never comes back to life";
        EXPECT_EQ(old.Get(), nullptr);
    }
    if (!Recycler::Recycles()) return;
    EXPECT_TRUE(sameAddress) << "the case that matters: a new object at the removed one's address";
}

TEST(HandleRulesDeathTest, ArrowOnADeadHandleStopsWithTheTypesName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine engine;
            auto* probe = GameObject::Create("a")->AddComponent<Probe>();
            Handle<Probe> handle(probe);
            Destroy(probe);
            handle->value = 1;
        },
        "Handle<engine::.*Probe> was used after its object was destroyed");
    EXPECT_DEATH(
        {
            Handle<Probe> never;
            (*never).value = 1;
        },
        "Handle<engine::.*Probe>");
}

}  // namespace
}  // namespace engine
