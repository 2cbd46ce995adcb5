#include "engine/prefs/PrefsCommitter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "support/StoreOnDisk.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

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
    EXPECT_EQ(store->CommitCount(), 0u);

    engine.Frame(1 / 60.f);
    EXPECT_TRUE(store->WaitForWriter());
    EXPECT_EQ(store->CommitCount(), 1u);
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(OnDisk("Key_MusicOn"));

    // Frames without writes cost nothing.
    engine.Frames(5);
    EXPECT_TRUE(store->WaitForWriter());
    EXPECT_EQ(store->CommitCount(), 1u);

    Prefs::SetInt("Key_Gold", 0);
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(store->WaitForWriter());
    EXPECT_EQ(store->CommitCount(), 2u);
}

TEST_F(PrefsCommitterTest, WritesFromUpdateAndDestroyJoinTheSameFrame) {
    GameObject* board = GameObject::Create("Heroes");
    auto* saver = board->AddComponent<BoardSaver>();
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(store->WaitForWriter());
    EXPECT_EQ(store->CommitCount(), 1u);
    EXPECT_TRUE(OnDisk("Key_MergingBladesPosYFormat59"));

    saver->save = true;
    World::Current().Destroy(board);
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(store->WaitForWriter());
    EXPECT_EQ(store->CommitCount(), 2u);
    EXPECT_TRUE(OnDisk("Key_BoardClosed"));
    EXPECT_EQ(store->List().size(), 182u);
}

// Frames keep changing values (numbers, texts that grow and shrink, keys that
// come and go) while the writer is still writing earlier ones. The disk
// must end up with exactly what memory holds, each frame whole: the writer
// takes frames in order and never half of one.
TEST_F(PrefsCommitterTest, FramesChangingValuesWhileTheWriterWritesEndUpOnDiskAsInMemory) {
    for (int frame = 0; frame < 300; ++frame) {
        Prefs::SetInt("Key_Gold", frame);
        Prefs::SetFloat(fmt::format("Key_MergingBladesPosXFormat{}", frame % 40), static_cast<float>(frame) / 3);
        Prefs::SetString("Key_Note", std::string(static_cast<size_t>(frame % 70), static_cast<char>('a' + frame % 26)));
        // A key that is a number one frame and a text the next.
        if (frame % 2) Prefs::SetString("Key_Turns", "text");
        else Prefs::SetInt("Key_Turns", frame);
        if (frame % 3 == 0) store->DeleteKey(fmt::format("Key_MergingBladesPosXFormat{}", (frame + 7) % 40));
        engine.Frame(1 / 60.f);
    }
    EXPECT_TRUE(store->WaitForWriter());
    EXPECT_FALSE(store->HasPendingChanges());
    testsupport::StoreOnDisk other(temp.Path());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->List(), store->List());
}

// Close lets the writer finish what it was handed and writes what was not
// handed over yet; nothing is lost at exit.
TEST_F(PrefsCommitterTest, CloseWritesEverythingHandedOverOrNot) {
    for (int frame = 0; frame < 50; ++frame) {
        Prefs::SetInt(fmt::format("Key_Frame{}", frame), frame);
        engine.Frame(1 / 60.f);
    }
    Prefs::SetInt("Key_AfterTheLastFrame", 1);
    const auto inMemory = store->List();
    EXPECT_TRUE(store->Close());
    EXPECT_FALSE(store->HasPendingChanges());
    std::string error;
    auto reopened = PrefStore::Open(temp.Path(), error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->List(), inMemory);
}

// What the writer thread logs is said on the frame thread, at a later
// hand-over: the game's log and a test's capture see it there.
TEST_F(PrefsCommitterTest, TheWritersLogLinesAreSaidOnTheFrameThread) {
    LogCapture log;
    Prefs::SetInt("Key_Gold", 1);
    engine.Frame(1 / 60.f);
    ASSERT_TRUE(store->WaitForWriter());
    std::filesystem::remove(store->FilePath());
    Prefs::SetInt("Key_Gold", 2);
    engine.Frame(1 / 60.f);
    // Wait without passing the line on: the next frame's hand-over says it.
    while (store->HasPendingChanges()) std::this_thread::yield();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(log.Count("was deleted or replaced while running; recreated it from memory"), 1u);
    EXPECT_EQ(testsupport::StoreOnDisk(temp.Path())->GetInt("Key_Gold", 0), 2);
}

}  // namespace
}  // namespace engine
