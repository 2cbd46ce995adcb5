/*
 * Checks that preference writes are gathered and committed once at the end of an engine frame.
 * Writes go through the static Prefs functions into the attached PrefStore and stay pending there
 * until the PrefsCommitter, registered as an engine subsystem, commits them. The store's commit
 * counter shows how many transactions were made, and a separate look at the same path shows what
 * reached the disk.
 */
#include "engine/prefs/PrefsCommitter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "support/StoreOnDisk.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Saves a board of cards the way the battle controller does: one key at a
// time from Update, and a last value as it is destroyed.
class BoardSaver : public Behaviour {
public:
    int cards = 60;
    // Works as a one-shot switch: Update clears it, so later frames write nothing until a test
    // sets it again.
    bool save = true;

    void Update() override {
        if (!save) return;
        save = false;
        Prefs::SetInt("Key_HeroCount", cards);
        for (int i = 0; i < cards; ++i) {
            Prefs::SetInt(fmt::format("Key_MergingBladesFormat{}", i), i % 15);
            Prefs::SetFloat(fmt::format("Key_MergingBladesPosXFormat{}", i), 100.5f + static_cast<float>(i));
            Prefs::SetFloat(fmt::format("Key_MergingBladesPosYFormat{}", i), 200.25f - static_cast<float>(i));
        }
    }
    void OnDestroy() override { Prefs::SetBool("Key_BoardClosed", true); }
};

class PrefsCommitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        store = PrefStore::Open(temp.Path(), error);
        ASSERT_TRUE(store) << error;
        Prefs::Attach(store.get());
        committer.SetStore(store.get());
        engine.AddSubsystem(&committer);
    }
    // Unhooks both users of the store before the members are destroyed, so that Prefs is not left
    // with a pointer to a dead store.
    void TearDown() override {
        engine.RemoveSubsystem(&committer);
        Prefs::Attach(nullptr);
    }

    // Looks through a separate object on the same path, so a write still pending in the fixture's
    // store does not count. It also returns false if that object can't be opened.
    bool OnDisk(std::string_view key) const {
        testsupport::StoreOnDisk other(temp.Path());
        return other && other->HasKey(key);
    }

    testsupport::TempDir temp;
    std::unique_ptr<PrefStore> store;
    PrefsCommitter committer;
    Engine engine;
};

TEST_F(PrefsCommitterTest, WritesOfOneFrameAreOneTransactionAtItsEnd) {
    ASSERT_EQ(PrefsCommitter::Current(), &committer);
    Prefs::SetInt("Key_Gold", 10);
    for (int i = 0; i < 50; ++i) Prefs::SetInt("Key_Gold", 10 + i);
    Prefs::SetString("Key_AutoPlayTimeLeft", "2024-05-01 12:00:00");
    Prefs::SetBool("Key_MusicOn", false);
    // More than fifty writes have been made, yet none is committed until a frame runs.
    EXPECT_EQ(store->CommitCount(), 0u);

    engine.Frame(1 / 60.f);
    EXPECT_EQ(store->CommitCount(), 1u);
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(OnDisk("Key_MusicOn"));

    // Frames without writes cost nothing.
    engine.Frames(5);
    EXPECT_EQ(store->CommitCount(), 1u);

    Prefs::SetInt("Key_Gold", 0);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(store->CommitCount(), 2u);
}

TEST_F(PrefsCommitterTest, WritesFromUpdateAndDestroyJoinTheSameFrame) {
    GameObject* board = GameObject::Create("Heroes");
    auto* saver = board->AddComponent<BoardSaver>();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(store->CommitCount(), 1u);
    // This is the last key Update writes, so finding it on disk means the whole loop was in the
    // commit.
    EXPECT_TRUE(OnDisk("Key_MergingBladesPosYFormat59"));

    saver->save = true;
    World::Current().Destroy(board);
    engine.Frame(1 / 60.f);
    // Destroying the board makes it write once more. One further commit means that write did not
    // need a transaction of its own.
    EXPECT_EQ(store->CommitCount(), 2u);
    EXPECT_TRUE(OnDisk("Key_BoardClosed"));
    // One count, 60 cards with 3 keys each, and the key from OnDestroy: 1 + 180 + 1 = 182.
    EXPECT_EQ(store->List().size(), 182u);
}

}  // namespace
}  // namespace engine
