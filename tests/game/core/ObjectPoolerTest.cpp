/*
 * Checks a pool that keeps one row of copies per template, wakes a sleeping copy on request and
 * puts it back to sleep after a given game time. Each test builds a pool, asks for copies by
 * template or by row number, and steps frames to let release times pass. Two lists run side by
 * side with the rows: the copies themselves and the index at which the next search starts.
 * Particle work goes through replaceable hooks, which the fixture swaps for recorders.
 */
#include "game/core/ObjectPooler.h"

#include "game/core/CoreTestFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game::coretest {
namespace {

// Marks an object as carrying a particle system for the pool's hooks.
class FakeParticles : public engine::Behaviour {};

// Provides a spot to hand copies out at, a bare template, and lists of the object names the
// particle hooks were called with.
class ObjectPoolerTest : public CoreTest {
protected:
    // The real hooks are saved in the initialiser, before the body below replaces them.
    ObjectPoolerTest() : _realParticles(ObjectPooler::Particles) {
        where = engine::GameObject::Create("where");
        where->transform.SetPosition({3.0f, 4.0f, 0.0f});
        where->transform.SetRotation(30.0f);
        // The hooks tell whether an object has particles, restart them and clear them. Two of them
        // capture this fixture, so they must not outlive it.
        ObjectPooler::Particles = {
            [](engine::GameObject& o) { return o.GetComponent<FakeParticles>() != nullptr; },
            [this](engine::GameObject& o) { restarted.push_back(std::string(o.name)); },
            [this](engine::GameObject& o) { cleared.push_back(std::string(o.name)); },
        };
    }
    // Runs before the lists are destroyed and before the base class takes the engine down, so
    // nothing called during teardown can reach lists that are gone.
    ~ObjectPoolerTest() override { ObjectPooler::Particles = _realParticles; }

    ObjectPooler::ParticleControl _realParticles;

    // A pool whose configured rows are set before it wakes, as a scene does.
    static ObjectPooler* MakePool(std::vector<ObjectPoolItem> rows = {}) {
        // Adding the component would otherwise wake the pool at once with no rows. The scope ends
        // on return, so callers get a pool that has already filled its rows.
        engine::World::BuildScope scope;
        auto* pool = engine::GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        pool->itemsToPool = std::move(rows);
        return pool;
    }

    void Frames(int count) { engine.Frames(count); }

    engine::Template spark{"Spark", nullptr};
    engine::GameObject* where = nullptr;
    std::vector<std::string> restarted;
    std::vector<std::string> cleared;
};

TEST_F(ObjectPoolerTest, FirstRequestMakesARowOfTwoAndHandsThemOutInTurn) {
    ObjectPooler* pool = MakePool();
    EXPECT_EQ(ObjectPooler::Instance, pool);

    engine::GameObject* first = pool->GetPooledObject(&spark, where->transform, 1.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(pool->itemsToPool.size(), 1u);
    EXPECT_EQ(pool->itemsToPool[0].amountToPool, 2);
    EXPECT_TRUE(pool->itemsToPool[0].shouldExpand);
    // A reference to the live row, so the size checks further down see it grow.
    ObjectPooler::CopyList& row = pool->GetAllPooledObjects(0);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(pool->pooledObjects, &row);
    EXPECT_EQ(row[0], first);
    EXPECT_EQ(first->name, "Spark(Clone)");
    EXPECT_EQ(first->transform.Parent(), &pool->gameObject->transform);
    EXPECT_EQ(row[1]->transform.Parent(), &pool->gameObject->transform);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(row[1]->ActiveSelf());
    EXPECT_NEAR(first->transform.Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(first->transform.Position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(first->transform.Rotation(), 30.0f, 1e-4f);
    // Handing out index 0 leaves the start at 0. That copy is awake now, so the next search passes
    // over it.
    EXPECT_EQ(pool->positions[0], 0);

    // The second is the row's last copy: the search start goes back to 0.
    EXPECT_EQ(pool->GetPooledObject(&spark, where->transform, 1.0f), row[1]);
    EXPECT_EQ(pool->positions[0], 0);

    // All in use: the row grows by one.
    engine::GameObject* third = pool->GetPooledObject(&spark, &where->transform, 1.0f);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(third, row[2]);
    EXPECT_EQ(pool->itemsToPool.size(), 1u);
}

TEST_F(ObjectPoolerTest, SearchStartsAtThePositionAndDoesNotWrap) {
    for (bool expand : {true, false}) {
        SCOPED_TRACE(expand ? "may grow" : "may not grow");
        ObjectPooler* pool = MakePool({ObjectPoolItem(&spark, 3, expand)});
        ObjectPooler::CopyList& row = pool->GetAllPooledObjects(0);
        ASSERT_EQ(row.size(), 3u);
        row[1]->SetActive(true);
        row[2]->SetActive(true);
        // Copy 0 sleeps but lies before the start, and 1 and 2 are awake. The search runs from 1
        // to the end and finds nothing, so the row either grows or the request gives null, and the
        // start stays where it was.
        pool->positions[0] = 1;

        engine::GameObject* got = pool->GetPooledObject(0, where->transform, 1.0f);
        EXPECT_FALSE(row[0]->ActiveSelf());
        EXPECT_EQ(pool->positions[0], 1);
        if (expand) {
            ASSERT_EQ(row.size(), 4u);
            EXPECT_EQ(got, row[3]);
        } else {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(row.size(), 3u);
        }
        // The frame lets the destruction finish before the next pass makes its own pool.
        engine::Destroy(pool->gameObject);
        Frames(1);
    }
}

TEST_F(ObjectPoolerTest, RowsAreFoundByTheFirstCopysName) {
    engine::Template bigHit("BigHit", nullptr);
    engine::Template hit("Hit", nullptr);
    // The capture comes before the pool, because the missing template is reported while the pool
    // wakes.
    engine::LogCapture log;
    // A row with no template holds no copies and is never matched.
    ObjectPooler* pool = MakePool({ObjectPoolItem(nullptr, 2, true), ObjectPoolItem(&bigHit, 2, false)});
    EXPECT_TRUE(log.Contains("row 0 has no template"));
    ASSERT_EQ(pool->pooledObjectsList.size(), 2u);
    EXPECT_TRUE(pool->GetAllPooledObjects(0).empty());

    // The request is for Hit, yet the row of BigHit answers it and no row is added, because
    // "BigHit(Clone)" contains the name asked for. Templates whose names contain one another
    // therefore share a row.
    EXPECT_EQ(pool->GetPooledObject(&hit, where->transform, 1.0f)->name, "BigHit(Clone)");
    EXPECT_EQ(pool->itemsToPool.size(), 2u);

    engine::GameObject* sparkCopy = pool->GetPooledObject(&spark, where->transform, 1.0f);
    EXPECT_EQ(sparkCopy->name, "Spark(Clone)");
    EXPECT_EQ(pool->itemsToPool.size(), 3u);
    // The list of search starts has to grow together with the rows, as both are indexed by row
    // number.
    EXPECT_EQ(pool->positions.size(), 3u);

    EXPECT_EQ(pool->GetPooledObject(nullptr, where->transform, 1.0f), nullptr);
    // There are three rows, so 7 is past the end. Neither this nor the null template may add a
    // row.
    EXPECT_EQ(pool->GetPooledObject(7, where->transform, 1.0f), nullptr);
    EXPECT_EQ(pool->itemsToPool.size(), 3u);
}

TEST_F(ObjectPoolerTest, CopySleepsAfterItsDisableTimeInGameTime) {
    // Frames to sleep are the disable time divided by the time scale, times 60: 2.0 s at double
    // speed is 1 s of real time, so 60 frames. A time of 0 still lasts until the next frame.
    const struct {
        float disableTime;
        float timeScale;
        int framesToSleep;  // at 1/60 s of real time each
    } cases[] = {{2.0f, 1.0f, 120}, {2.0f, 2.0f, 60}, {0.3f, 1.0f, 18}, {0.0f, 1.0f, 1}};
    ObjectPooler* pool = MakePool();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesToSleep);
        engine::Time::timeScale = c.timeScale;
        engine::GameObject* copy = pool->GetPooledObject(&spark, where->transform, c.disableTime);
        ASSERT_NE(copy, nullptr);
        if (c.framesToSleep > 1) {
            // Looks two frames before the due frame and one frame after it, which leaves room for
            // rounding in the summed frame times.
            Frames(c.framesToSleep - 2);
            EXPECT_TRUE(copy->ActiveSelf());
            Frames(3);
        } else {
            Frames(1);
        }
        EXPECT_FALSE(copy->ActiveSelf());
    }
}

TEST_F(ObjectPoolerTest, HandOutScaleCompoundsOverReuses) {
    ObjectPooler* pool = MakePool();
    // A time of 0 puts the copy to sleep after one frame, so the second request gets this same
    // object back.
    engine::GameObject* copy = pool->GetPooledObject(&spark, where->transform, 0.0f);
    EXPECT_FLOAT_EQ(copy->transform.localScale.x, 0.3f);
    Frames(1);
    ASSERT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(pool->GetPooledObject(&spark, where->transform, 1.0f), copy);
    // Each hand-out multiplies the scale the copy already has by 0.3: 1 becomes 0.3, then 0.3 *
    // 0.3 = 0.09. The other copy has not been out before, so it gets 0.3.
    EXPECT_FLOAT_EQ(copy->transform.localScale.x, 0.09f);
    EXPECT_FLOAT_EQ(copy->transform.localScale.y, 0.09f);
    EXPECT_FLOAT_EQ(copy->transform.localScale.z, 0.09f);
    EXPECT_FLOAT_EQ(pool->GetPooledObject(&spark, where->transform, 1.0f)->transform.localScale.x, 0.3f);
}

TEST_F(ObjectPoolerTest, ParticlesRestartOnlyFromARootThatHasThem) {
    // The root and its direct children a and c have particles, b has none, and deep has them one
    // level further down. The restart covers the root and its direct children, so b and deep stay
    // out of the list.
    engine::Template rootFx("RootFx", [](engine::GameObject& root) {
        root.AddComponent<FakeParticles>();
        engine::GameObject* a = engine::GameObject::Create("a", &root.transform);
        a->AddComponent<FakeParticles>();
        engine::GameObject::Create("b", &root.transform);
        engine::GameObject::Create("deep", &a->transform)->AddComponent<FakeParticles>();
        engine::GameObject::Create("c", &root.transform)->AddComponent<FakeParticles>();
    });
    engine::Template childOnly("ChildOnly", [](engine::GameObject& root) {
        engine::GameObject::Create("inner", &root.transform)->AddComponent<FakeParticles>();
    });
    ObjectPooler* pool = MakePool();
    pool->GetPooledObject(&rootFx, where->transform, 0.5f);
    EXPECT_EQ(restarted, (std::vector<std::string>{"RootFx(Clone)", "a", "c"}));
    restarted.clear();
    pool->GetPooledObject(&childOnly, where->transform, 0.5f);
    EXPECT_TRUE(restarted.empty());

    // Both copies were due after 0.5 s, or 30 frames, so both are asleep by now. Clearing is asked
    // for the root alone, and not at all when the root has no particles.
    Frames(40);
    EXPECT_EQ(cleared, std::vector<std::string>{"RootFx(Clone)"});
}

TEST_F(ObjectPoolerTest, CopyPutToSleepEarlyKeepsItsNextHandOutWhole) {
    ObjectPooler* pool = MakePool();
    engine::GameObject* copy = pool->GetPooledObject(&spark, where->transform, 1.0f);
    Frames(30);
    copy->SetActive(false);  // something else put it to sleep early
    // The second hand-out starts at 0.5 s and is due at 2.5 s. The release left over from the
    // first, due at 1.0 s, must not touch it.
    ASSERT_EQ(pool->GetPooledObject(&spark, where->transform, 2.0f), copy);
    // This reaches frame 90, or 1.5 s; the 70 frames below reach frame 160, past the due frame
    // 150.
    Frames(60);  // past the first hand-out's release time
    EXPECT_TRUE(copy->ActiveSelf());
    Frames(70);
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(ObjectPoolerTest, DestroyedCopyIsNeverHandedOut) {
    ObjectPooler* pool = MakePool();
    engine::GameObject* first = pool->GetPooledObject(&spark, where->transform, 0.0f);
    Frames(1);
    engine::Destroy(first);
    Frames(1);
    ObjectPooler::CopyList& row = pool->GetAllPooledObjects(0);
    // The row keeps the slot of a destroyed copy, and the handle in it reads as empty.
    EXPECT_FALSE(row[0]);
    // Still found by the copy that is left, and the dead one is passed over.
    engine::GameObject* second = pool->GetPooledObject(&spark, where->transform, 1.0f);
    EXPECT_EQ(second, row[1]);
    EXPECT_EQ(pool->itemsToPool.size(), 1u);
    // Slot 0 is dead and copy 1 is awake, so the row grows to three; the dead slot is not filled
    // again.
    engine::GameObject* third = pool->GetPooledObject(&spark, where->transform, 1.0f);
    EXPECT_EQ(row.size(), 3u);
    EXPECT_EQ(third, row[2]);
}

TEST_F(ObjectPoolerTest, CopiesPutToSleepFromOutsideAreFoundInRowOrder) {
    ObjectPooler* pool = MakePool({ObjectPoolItem(&spark, 6, false)});
    ObjectPooler::CopyList& row = pool->GetAllPooledObjects(0);
    // Asking by row number skips the search by name. Six requests drain the row in order.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(pool->GetPooledObject(0, where->transform, 10.0f), row[static_cast<size_t>(i)]);
    EXPECT_EQ(pool->GetPooledObject(0, where->transform, 10.0f), nullptr) << "all in use, may not grow";

    // They go to sleep as 4, then 1, but come back as 1, then 4: the place in the row decides, not
    // the time of falling asleep.
    row[4]->SetActive(false);
    row[1]->SetActive(false);
    pool->positions[0] = 0;
    EXPECT_EQ(pool->GetPooledObject(0, where->transform, 10.0f), row[1]);
    EXPECT_EQ(pool->GetPooledObject(0, where->transform, 10.0f), row[4]);

    // Put to sleep while the pool itself sleeps, and a copy destroyed.
    pool->gameObject->SetActive(false);
    row[2]->SetActive(false);
    pool->gameObject->SetActive(true);
    row[0]->SetActive(false);
    engine::Destroy(row[0].Get());
    Frames(1);
    // Searches do not wrap, so a start beyond 2 would miss the one free copy. Copy 0 is dead and
    // 1, 3, 4 and 5 are awake, which is why the second request gets null.
    pool->positions[0] = 0;
    EXPECT_EQ(pool->GetPooledObject(0, where->transform, 10.0f), row[2]);
    EXPECT_EQ(pool->GetPooledObject(0, where->transform, 10.0f), nullptr);
}

}  // namespace
}  // namespace game::coretest
