/*
 * Checks when behaviours get their callbacks and when objects appear, sleep, wake and go away.
 * Behaviours defined here append a line to one shared log from their hooks; a test clears the log,
 * advances the engine by one or more frames and compares what was written. Frame lengths matter,
 * since a 0.02 s frame holds one fixed step while a 0.01 s frame may hold none. Destroying an
 * object or loading a scene takes full effect only at the end of a frame, so such tests look both
 * before and after one. Later tests follow the order of updates through removals, sleep and
 * idling.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all the behaviours below and by every test, so it has to be cleared before each
// stretch that is compared.
std::vector<std::string> g_calls;

struct Recorder : Behaviour {
    // Usually assigned after AddComponent has returned. On an active object Awake and OnEnable
    // have already run by then, so those two are logged under the default "r".
    std::string label = "r";
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// The test framework builds a new fixture for each test, so each starts with its own engine and
// world and an empty log.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Scenes are registered through static calls and would outlast the test. This runs before the
    // engine member is destroyed.
    void TearDown() override { SceneManager::ResetState(); }
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInOrderFromCreationToDestruction) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Adding a behaviour to an active object wakes and enables it inside the call itself, while
    // Start is left for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    g_calls.clear();
    engine.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update"}));

    g_calls.clear();
    engine.Frame(0.01f);  // too short for a fixed step: Start never repeats
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update"}));

    g_calls.clear();
    Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destroy waits for the end of the frame";
    engine.Frame(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}))
        << "a destroyed behaviour gets no more updates";
}

// Behaviours that keep the empty per-step hooks are passed over; every
// override, however it is inherited, is called on every step.
struct UpdatesOnly : Behaviour {
    void Update() override { g_calls.push_back("updatesOnly.Update"); }
};
// Has no override of its own, so it is updated only if the hook is also looked for in its base
// class.
struct InheritsUpdates : UpdatesOnly {};
struct StepsOnly : Behaviour {
    // Added to the object last, yet logged first in each frame, because the fixed step goes over
    // all behaviours before the updates begin.
    void FixedUpdate() override { g_calls.push_back("stepsOnly.FixedUpdate"); }
};

TEST_F(LifecycleTest, OverriddenStepHooksRunEveryFrameAndDefaultsAreSkipped) {
    auto* go = GameObject::Create("a");
    auto* plain = go->AddComponent<Behaviour>();
    auto* updates = go->AddComponent<UpdatesOnly>();
    go->AddComponent<InheritsUpdates>();
    auto* steps = go->AddComponent<StepsOnly>();
    for (int frame = 0; frame < 3; ++frame) {
        g_calls.clear();
        engine.Frame(0.02f);
        // The update line appears twice, once for UpdatesOnly and once for the class derived from
        // it.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"stepsOnly.FixedUpdate", "updatesOnly.Update", "updatesOnly.Update"}))
            << "frame " << frame;
    }
    EXPECT_TRUE(plain->HasDefault(Behaviour::HookUpdate));
    EXPECT_TRUE(plain->HasDefault(Behaviour::HookFixedUpdate));
    EXPECT_FALSE(updates->HasDefault(Behaviour::HookUpdate));
    EXPECT_TRUE(updates->HasDefault(Behaviour::HookFixedUpdate));
    EXPECT_FALSE(steps->HasDefault(Behaviour::HookFixedUpdate));
    EXPECT_TRUE(steps->HasDefault(Behaviour::HookUpdate));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenFirstActivated) {
    auto* go = GameObject::Create("a");
    // Deactivated before the behaviour is added; otherwise Awake and OnEnable would run inside
    // AddComponent.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    engine.Frames(3, 0.01f);
    EXPECT_TRUE(g_calls.empty()) << "a closed popup's behaviours sleep until it first opens";

    go->SetActive(true);
    engine.Frame(0.01f);
    // The fixed step falls in this short frame because time adds up over frames even while the
    // object sleeps: three frames of 0.01 s and this one make 0.04 s, the end of a second 0.02 s
    // step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update"}));

    g_calls.clear();
    go->SetActive(false);
    go->SetActive(true);
    // Awake and Start are once in a lifetime, so waking again brings only OnEnable, and both hooks
    // run inside SetActive without a frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyFromDestroyWhileTheObjectGoesAtTheFrameEnd) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform);
    auto* recorder = child->AddComponent<Recorder>();
    Handle<GameObject> parentHandle(parent);
    Handle<GameObject> childHandle(child);
    Handle<Recorder> recorderHandle(recorder);
    g_calls.clear();

    // Only the top object is destroyed; the handles to the child and to its behaviour must go
    // empty through it.
    Destroy(parent);
    EXPECT_FALSE(parentHandle) << "empty from the moment Destroy is called";
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_EQ(recorderHandle.Get(), nullptr) << "and so do their behaviours";
    EXPECT_FALSE(Handle<GameObject>(parent)) << "a handle made afterwards is empty too";
    EXPECT_EQ(GameObject::FindInWorld("parent"), nullptr) << "nor is it found";
    EXPECT_TRUE(g_calls.empty()) << "the removal itself waits for the end of the frame";
    // Reading through the raw pointer is valid only up to the end of the next frame, when the
    // object is removed.
    EXPECT_EQ(recorder->label, "r") << "until then the object is still there";
    engine.Frame(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(parentHandle);
}

// An OnDestroy that destroys something else: what it destroys goes through
// the same steps in the next round of the same frame's removals (its own
// callbacks run, on a live object), whether it stands apart, is a child of
// the object going, or is that object's parent.
TEST_F(LifecycleTest, ObjectsDestroyedFromAnOnDestroyGetTheirOwnCallbacks) {
    // Logs its own OnDestroy first and then runs the optional action, which lets a test destroy
    // another object in the middle of the removals.
    struct Chain : Recorder {
        std::function<void()> onDestroy;
        void OnDestroy() override {
            Recorder::OnDestroy();
            if (onDestroy) onDestroy();
        }
    };
    enum class Other { Apart, Child, Parent };
    // The three arrangements share one engine, so each round has to clear away its own objects
    // before the next begins.
    for (const Other other : {Other::Apart, Other::Child, Other::Parent}) {
        g_calls.clear();
        auto* holder = GameObject::Create("holder");
        auto* first = GameObject::Create("first", &holder->transform);
        auto* second = GameObject::Create("second", other == Other::Child ? &first->transform : nullptr);
        auto* a = first->AddComponent<Chain>();
        a->label = "a";
        second->AddComponent<Recorder>()->label = "b";
        holder->AddComponent<Recorder>()->label = "h";
        // Handles rather than pointers, because which of the two objects survives depends on the
        // arrangement.
        const Handle<GameObject> leftovers[] = {holder, second};
        // Captures the loop's locals by reference, which holds because the action runs in the
        // second frame below, within the same round.
        a->onDestroy = [&] { Destroy(other == Other::Parent ? holder : second); };
        engine.Frame(0.01f);
        g_calls.clear();
        Destroy(first);
        engine.Frame(0.01f);
        std::vector<std::string> heard;
        for (const std::string& call : g_calls) {
            if (call.ends_with(".OnDestroy")) heard.push_back(call);
        }
        // Sorting drops the order of the callbacks and keeps their number, so a missing or
        // repeated OnDestroy still fails the comparison.
        std::sort(heard.begin(), heard.end());
        // Destroying the parent takes the holder and leaves the second object standing apart. In
        // the other two arrangements the second object goes and the holder stays.
        const std::vector<std::string> expected = other == Other::Parent ? std::vector<std::string>{"a.OnDestroy", "h.OnDestroy"}
                                                                         : std::vector<std::string>{"a.OnDestroy", "b.OnDestroy"};
        EXPECT_EQ(heard, expected) << static_cast<int>(other);
        // Whatever is left plays on.
        engine.Frame(0.01f);
        for (const Handle<GameObject>& left : leftovers) {
            // A handle to an object already removed reads null and is passed over, so nothing is
            // destroyed twice.
            if (GameObject* object = left.Get()) Destroy(object);
        }
        engine.Frame(0.01f);
    }
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    auto* go = GameObject::Create("a");
    Handle<GameObject> handle(go);
    Destroy(go, 1.0f);
    Time::timeScale = 2.0f;
    engine.Frames(29);  // 0.97 s of game time
    EXPECT_TRUE(handle);
    // Two more frames bring the total to 31, about 1.03 s of game time at double speed, which is
    // just past the delay.
    engine.Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, InstantiatedCopiesAreNamedCloneAndWakeAfterTheirTreeIsBuilt) {
    std::string seenChildName;
    struct Probe : Behaviour {
        // Filled in only after AddComponent returns, so an Awake that ran inside that call would
        // not have it yet.
        std::string* seen = nullptr;
        void Awake() override {
            if (auto* c = gameObject->Find("muzzle")) *seen = c->name;
        }
    };
    // The behaviour is added before its child exists. The name is seen only if Awake is held back
    // until this whole function has finished.
    Template bullet("bullet0", [&](GameObject& root) {
        root.AddComponent<Probe>()->seen = &seenChildName;
        GameObject::Create("muzzle", &root.transform);
    });
    GameObject* copy = bullet.Instantiate(nullptr);
    EXPECT_EQ(copy->name, "bullet0(Clone)");
    EXPECT_EQ(seenChildName, "muzzle") << "Awake sees the whole tree";
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlySurvivors) {
    SceneManager::Register("one", [] {
        GameObject::Create("sceneObject")->AddComponent<Recorder>()->label = "scene";
    });
    SceneManager::Register("two", [] { GameObject::Create("secondScene"); });
    SceneManager::LoadSceneImmediately("one");
    auto* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Recorder>()->label = "keeper";
    // The keeper is made while scene "one" is active and would go with it but for this call.
    DontDestroyOnLoad(keeper);
    Handle<GameObject> keeperHandle(keeper);
    engine.Frame(0.01f);

    g_calls.clear();
    SceneManager::LoadScene("two");
    // Asking for a scene only queues the load, so the current scene's objects can still be found
    // for the rest of the frame.
    EXPECT_NE(GameObject::FindInWorld("sceneObject"), nullptr) << "the load waits for the end of the frame";
    engine.Frame(0.01f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "two");
    EXPECT_EQ(GameObject::FindInWorld("sceneObject"), nullptr);
    EXPECT_NE(GameObject::FindInWorld("secondScene"), nullptr);
    EXPECT_TRUE(keeperHandle);
    // The old scene's object must have had its OnDestroy, not merely have vanished, while the
    // keeper's must not have run.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "scene.OnDestroy"), g_calls.end());
    EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), "keeper.OnDestroy"), g_calls.end());
}

// Objects that sleep and wake again (a pool's copies) rejoin the updates in
// their creation place, however often, and a parent's sleep counts too.
TEST_F(LifecycleTest, ObjectsPutToSleepAndWokenKeepTheirPlaceInTheUpdates) {
    std::vector<GameObject*> objects;
    for (const char* label : {"a", "b", "c"}) {
        objects.push_back(GameObject::Create(label));
        objects.back()->AddComponent<Recorder>()->label = label;
    }
    // The parent has no behaviour of its own; putting it to sleep is how "d" is silenced without
    // touching the child.
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("d", &parent->transform);
    child->AddComponent<Recorder>()->label = "d";
    engine.Frame(0.01f);

    struct Case {
        std::vector<GameObject*> asleep;
        std::vector<std::string> updates;
    };
    // Each row lists who sleeps and who should then update. The rows with nobody asleep show that
    // woken objects return to their places and not to the end.
    for (const Case& tc : {Case{{objects[1]}, {"a.Update", "c.Update", "d.Update"}},
                           Case{{}, {"a.Update", "b.Update", "c.Update", "d.Update"}},
                           Case{{objects[0], parent}, {"b.Update", "c.Update"}},
                           Case{{objects[2]}, {"a.Update", "b.Update", "d.Update"}},
                           Case{{}, {"a.Update", "b.Update", "c.Update", "d.Update"}}}) {
        for (GameObject* o : objects) o->SetActive(true);
        parent->SetActive(true);
        for (GameObject* o : tc.asleep) o->SetActive(false);
        // The second frame shows that the order holds and was not right only in the frame just
        // after waking.
        for (int frame = 0; frame < 2; ++frame) {
            g_calls.clear();
            engine.Frame(0.01f);
            std::vector<std::string> updates;
            for (const std::string& call : g_calls) {
                // The dot matters: "a.FixedUpdate" also ends in "Update" but not in ".Update", so
                // fixed steps are left out.
                if (call.ends_with(".Update")) updates.push_back(call);
            }
            EXPECT_EQ(updates, tc.updates);
        }
    }
}

// Removals leave gaps in the world's lists that are closed up later; through
// rounds of removals, some of them large enough to close the lists up, and
// objects put to sleep and woken among them, the survivors keep updating in
// creation order, once each, and the world counts and finds only them.
TEST_F(LifecycleTest, RemovalsKeepTheSurvivorsInCreationOrder) {
    // A type of its own, carried by object 0 alone, so finding it by type shows that the lookup
    // still works after the lists have been closed up.
    struct Tagged : Recorder {};
    std::vector<GameObject*> objects;
    std::vector<std::string> alive;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>()->label = std::to_string(i);
        if (i == 0) objects.back()->AddComponent<Tagged>()->label = "tagged";
        alive.push_back(std::to_string(i));
    }
    engine.Frame(0.01f);
    // A baseline of 41: one recorder on each of 40 objects and the extra one on object 0. That
    // object is never removed, so each removal lowers the count by exactly one.
    const size_t behaviours = World::Current().BehaviourCount();
    const auto updates = [&] {
        g_calls.clear();
        engine.Frame(0.01f);
        std::vector<std::string> out;
        for (const std::string& call : g_calls) {
            // Cuts off the seven characters of ".Update", so "12.Update" becomes "12". The tagged
            // behaviour is left out because it shares object 0 with the recorder labelled "0".
            if (call.ends_with(".Update") && call != "tagged.Update") out.push_back(call.substr(0, call.size() - 7));
        }
        return out;
    };
    // Rounds: one removal, then a third of those left, then every other.
    size_t removed = 0;
    // With 40 alive, 41 removes only position 1 and leaves 39; 3 then removes 13 and leaves 26; 2
    // removes another 13 and leaves 13. Position 0 is never hit.
    for (const size_t every : {size_t{41}, size_t{3}, size_t{2}}) {
        std::vector<std::string> next;
        for (size_t i = 0; i < alive.size(); ++i) {
            // A label is the object's index in the full list, which still holds pointers to
            // removed objects; only those of living ones are followed.
            GameObject* o = objects[static_cast<size_t>(std::stoi(alive[i]))];
            if (i % every == 1) {
                Destroy(o);
                ++removed;
            } else {
                next.push_back(alive[i]);
            }
        }
        // One survivor sleeps through a frame and wakes where it stood.
        GameObject* sleeper = objects[static_cast<size_t>(std::stoi(next[next.size() / 2]))];
        sleeper->SetActive(false);
        std::vector<std::string> awake = next;
        std::erase(awake, next[next.size() / 2]);
        // The result is dropped: the removals take place at the end of this frame, and the one
        // after it is compared.
        updates();  // the removal's frame
        EXPECT_EQ(updates(), awake);
        sleeper->SetActive(true);
        EXPECT_EQ(updates(), next);
        alive = next;
        EXPECT_EQ(World::Current().BehaviourCount(), behaviours - removed);
        EXPECT_NE(World::Current().FindObjectOfType<Tagged>(), nullptr);
    }
    EXPECT_EQ(World::Current().Objects().size(), 40u - removed);
}

// Marks itself idle while napping: its Update would do nothing then.
struct Napper : Behaviour {
    // Counts every call, including one that logs nothing, so a napper that is visited in silence
    // can be told from one that is skipped.
    int visits = 0;
    bool napping = false;
    void Update() override {
        ++visits;
        if (napping) {
            // The first update after falling asleep still takes place and sets the mark; updates
            // are skipped from then on.
            SetUpdateIdle(true);
            return;
        }
        g_calls.push_back("n.Update");
    }
    // Both parts are needed. With the idle mark left on, Update would not be called, and with
    // napping left on, the next Update would set the mark again.
    void WakeUp() {
        napping = false;
        SetUpdateIdle(false);
    }
};

// Runs its one-off action from its own Update, before the napper's turn.
struct Waker : Behaviour {
    std::function<void()> action;
    void Update() override {
        g_calls.push_back("w.Update");
        // The action is taken out before it runs, so it happens once and later frames find nothing
        // to do.
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

TEST_F(LifecycleTest, IdleBehavioursAreSkippedAndWokenOnesRunInTheirPlaceAtOnce) {
    // Objects update in creation order, so the waker runs before the napper and the recorder "c"
    // after it. A woken napper must appear between them, not at the end.
    auto* waker = GameObject::Create("w")->AddComponent<Waker>();
    GameObject* nest = GameObject::Create("n");
    auto* napper = nest->AddComponent<Napper>();
    GameObject::Create("c")->AddComponent<Recorder>()->label = "c";
    const std::vector<std::string> all{"w.Update", "n.Update", "c.Update"};
    const std::vector<std::string> withoutNapper{"w.Update", "c.Update"};
    const auto frame = [&] {
        g_calls.clear();
        engine.Frame(0.01f);
        std::erase_if(g_calls, [](const std::string& call) { return !call.ends_with(".Update"); });
        return g_calls;
    };
    EXPECT_EQ(frame(), all);

    napper->napping = true;
    EXPECT_EQ(frame(), withoutNapper);
    const int visits = napper->visits;
    EXPECT_EQ(frame(), withoutNapper);
    // The log alone would look the same if the napper were called and returned early, so the
    // number of visits is compared too.
    EXPECT_EQ(napper->visits, visits) << "an idle behaviour is not visited";

    struct Case {
        const char* what;
        std::function<void()> between;  // after a napping frame, before the next
        std::function<void()> inPass;   // in the next frame, before the napper's turn
        std::vector<std::vector<std::string>> frames;
    };
    const std::vector<Case> cases{
        {"woken by an earlier update", nullptr, [&] { napper->WakeUp(); }, {all}},
        {"woken between frames", [&] { napper->WakeUp(); }, nullptr, {all}},
        {"put to sleep and woken between frames",
         [&] {
             nest->SetActive(false);
             nest->SetActive(true);
             napper->WakeUp();
         },
         nullptr, {all}},
        {"put to sleep and woken in the pass",
         [&] { nest->SetActive(false); },
         [&] {
             nest->SetActive(true);
             napper->WakeUp();
         },
         {all}},
        {"asleep for a pass, then woken",
         [&] { nest->SetActive(false); },
         nullptr, {withoutNapper}},
    };
    for (const Case& tc : cases) {
        // Returns to a common start, since a case may leave the nest inactive or the napper awake.
        // The frame that follows lets the napper mark itself idle.
        nest->SetActive(true);
        napper->napping = true;
        frame();
        if (tc.between) tc.between();
        waker->action = tc.inPass;
        for (const auto& expected : tc.frames) EXPECT_EQ(frame(), expected) << tc.what;
    }
    // Woken from its sleep in a pass: back in its place from the next one.
    waker->action = [&] {
        nest->SetActive(true);
        napper->WakeUp();
    };
    // Here the nest was already inactive for the whole previous pass, so waking it in the middle
    // of this one brings its update back only in the next frame. In the case above it had missed
    // no pass and ran at once.
    EXPECT_EQ(frame(), withoutNapper);
    EXPECT_EQ(frame(), all);
}

}  // namespace
