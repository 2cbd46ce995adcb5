/*
 * Checks what becomes of cards that are dragged onto each other, merged by the AutoMerge coroutine
 * or laid out by arrange. The tests place cards with Put, drag from a card's place to a release
 * point, step a frame, then compare HeroList, the slots, the transforms and the saved entries. A
 * merge takes both cards out of HeroList and appends the new one, so the expected lists show the
 * result last. Coroutines and animations need enough simulated time before their results can be
 * read.
 */
#include "game/battle/board/BoardHarness.h"

#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::BoardHarness;

// Places for the cards of a pair. A drag presses at its start point, so it has to begin where Put
// laid the card.
constexpr engine::Vec2 A{150.0f, 300.0f};
constexpr engine::Vec2 B{450.0f, 500.0f};

// The two threes leave the list and the four joins at the end, so {3, 3, 0} becomes {0, 4} and the
// untouched card moves to slot 0. A first four also records the unlock and opens its reward popup;
// a later one must not.
TEST(Merge, TwoEqualCardsBecomeTheNextIndexAtTheTargetAndOpenTheUnlockOnce) {
    BoardHarness b;
    b.Put(3, A);
    b.Put(3, B);
    b.Put(0, {600.0f, 300.0f});
    b.h.Drag(A, B);
    b.h.Step();

    ASSERT_EQ(b.Indices(), std::vector<int>({0, 4}));
    engine::GameObject* merged = b.T().Board->HeroList[1].Get();
    EXPECT_FLOAT_EQ(BoardHarness::At(merged).x, B.x);
    EXPECT_FLOAT_EQ(BoardHarness::At(merged).y, B.y);
    EXPECT_EQ(b.Cards()[1]->SlotIndex, 1);
    EXPECT_TRUE(b.h.Logs().Contains("merge success"));
    EXPECT_TRUE(b.h.Logs().Contains("merge summon: 4"));
    EXPECT_EQ(b.h.Store().GetInt("Key_HeroCount", 0), 2);
    EXPECT_EQ(b.h.Store().GetInt("Key_MergingBladesFormat1", -1), 4);
    EXPECT_EQ(b.h.Store().GetInt("Key_UnlockedIndex", -1), 4);
    EXPECT_TRUE(b.h.IsActive("Popups/pnlUnlockReward"));
    EXPECT_TRUE(b.h.IsActive("Bottom/btnUtil"));
    EXPECT_FALSE(b.h.IsActive("DragRepresent"));
    EXPECT_EQ(b.h.Label("lblPopulation"), "인구 2/30");
    // The pop ends on the resting scale every card has.
    b.h.StepSeconds(0.6);
    EXPECT_NEAR(merged->transform.localScale.x, 1.4f, 1e-3f);

    // The popup has to be closed first, or the last check would see the one from the first merge.
    b.T().HidePanel(b.h.Find("Popups/pnlUnlockReward"));
    b.Put(3, A);
    b.Put(3, {300.0f, 300.0f});
    b.h.Drag(A, {300.0f, 300.0f});
    b.h.Step();
    EXPECT_EQ(b.Indices(), std::vector<int>({0, 4, 4}));
    EXPECT_FALSE(b.h.IsActive("Popups/pnlUnlockReward"));
}

// 14 is the top index: two 13s still merge into it, but two 14s stay apart and log the refusal.
// Cards of different index stay apart without that line.
TEST(Merge, DropOutcomesByIndex) {
    struct Case {
        int dragged;
        int target;
        std::vector<int> after;
        bool refusedLine;
    };
    const Case table[] = {
        {13, 13, {14}, false},
        {14, 14, {14, 14}, true},
        {2, 5, {2, 5}, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.dragged << " onto " << c.target);
        BoardHarness b;
        b.Put(c.dragged, A);
        b.Put(c.target, B);
        b.h.Drag(A, B);
        b.h.Step();
        std::vector<int> got = b.Indices();
        // Sorted because only the set of remaining cards matters here, not their order in the
        // list.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.after);
        EXPECT_EQ(b.h.Logs().Contains("Moved but there is no unit at the point"), c.refusedLine);
        // Two cards left means that no merge took place.
        if (c.after.size() == 2) {
            // No swap: the dragged card lies at the release point on the other.
            EXPECT_FLOAT_EQ(BoardHarness::At(b.T().Board->HeroList[0].Get()).x, B.x);
            EXPECT_FLOAT_EQ(BoardHarness::At(b.T().Board->HeroList[1].Get()).x, B.x);
        }
        EXPECT_EQ(b.h.Store().GetInt("Key_HeroCount", 0), static_cast<int>(c.after.size()));
    }
}

TEST(Merge, DropOnEmptySpaceMovesTheCardAndSavesIt) {
    BoardHarness b;
    b.Put(1, A);
    const engine::Vec2 to{500.0f, 300.0f};
    b.h.Drag(A, to);
    b.h.Step();
    ASSERT_EQ(b.Indices(), std::vector<int>({1}));
    EXPECT_FLOAT_EQ(BoardHarness::At(b.T().Board->HeroList[0].Get()).x, to.x);
    EXPECT_FLOAT_EQ(b.h.Store().GetFloat("Key_MergingBladesPosXFormat0", 0.0f), to.x);
    EXPECT_FLOAT_EQ(b.h.Store().GetFloat("Key_MergingBladesPosYFormat0", 0.0f), to.y);
    auto* image = b.T().Board->HeroList[0]->GetComponent<engine::Image>();
    // After the drop the card must be visible and take presses again, or it could not be picked up
    // a second time.
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_TRUE(image->raycastTarget);
}

// Index 11 shows its picture in the child \"img\". Unlike the plain card of index 1, whose own
// image is on after a drop, this card must end the drag with its own image off and the child's on.
TEST(Merge, HeroCardKeepsItsOwnImageOffAfterADrag) {
    BoardHarness b;
    engine::GameObject* card = b.Put(11, A);
    EXPECT_TRUE(card->GetComponent<engine::Image>()->IsEnabled());
    b.h.Drag(A, B);
    b.h.Step();
    EXPECT_FALSE(card->GetComponent<engine::Image>()->IsEnabled());
    EXPECT_TRUE(card->Find("img")->GetComponent<engine::Image>()->IsEnabled());
    // It can still be picked up by its picture.
    b.h.Drag(B, A);
    b.h.Step();
    EXPECT_FLOAT_EQ(BoardHarness::At(card).x, A.x);
}

// Starts with the tutorial unfinished, which the harness otherwise marks as done. The merge itself
// works as usual and also stores tutorial step 2.
TEST(Merge, MergeBeforeTheTutorialEndsSetsTheTutorialStep) {
    BoardHarness b({}, /*tutorialDone=*/false);
    b.Put(0, A);
    b.Put(0, B);
    b.h.Drag(A, B);
    b.h.Step();
    EXPECT_EQ(b.Indices(), std::vector<int>({1}));
    EXPECT_EQ(b.h.Store().GetInt("Key_TutorialIndex", -1), 2);
}

TEST(Merge, AutoMergeRenumbersSlotsAndSkipsAPairThatLeftTheBoard) {
    BoardHarness b;
    game::Title& t = b.T();
    b.Put(2, A);
    b.Put(5, {300.0f, 300.0f});
    b.Put(2, B);
    // Starts the coroutine directly on slots 0 and 2. The new card takes the place of the second
    // argument, B, and the five between them moves up to slot 0.
    t.StartCoroutine(t.AutoMerge(t.Board->HeroList[0], t.Board->HeroList[2]));
    b.h.StepSeconds(0.4);
    ASSERT_EQ(b.Indices(), std::vector<int>({5, 3}));
    EXPECT_EQ(b.Cards()[0]->SlotIndex, 0);
    EXPECT_EQ(b.Cards()[1]->SlotIndex, 1);
    EXPECT_FLOAT_EQ(BoardHarness::At(t.Board->HeroList[1].Get()).x, B.x);
    EXPECT_EQ(b.h.Store().GetInt("Key_HeroCount", 0), 2);

    // One card of the pair goes before the slide ends: nothing is made.
    b.Put(5, A);
    // The list is now {5, 3, 5}. The second five is removed before any further frame runs, so the
    // coroutine finds half its pair gone and must leave the other five on the board.
    t.StartCoroutine(t.AutoMerge(t.Board->HeroList[0], t.Board->HeroList[2]));
    engine::GameObject* gone = t.Board->HeroList[2].Get();
    t.Board->HeroList.pop_back();
    engine::Destroy(gone);
    b.h.StepSeconds(0.4);
    EXPECT_EQ(b.Indices(), std::vector<int>({5, 3}));
}

// The grid is enabled only while the cards are being arranged. Once it is off again, the saved
// places must be those of the cells.
TEST(Merge, ArrangeClosesTheUtilityPanelAndSavesGridPlaces) {
    BoardHarness b;
    game::Title& t = b.T();
    b.Put(0, A);
    b.Put(1, B);
    t.OnUtilClick();
    b.h.Step();
    ASSERT_TRUE(b.h.Click("Popups/pnlUtil/btnArrange"));
    EXPECT_FALSE(b.h.IsActive("Popups/pnlUtil"));
    auto* grid = t.Board->Heroes->GetComponent<engine::GridLayout>();
    EXPECT_TRUE(grid->IsEnabled());
    b.h.StepSeconds(0.35);
    EXPECT_FALSE(grid->IsEnabled());
    for (int i = 0; i < 2; ++i) {
        const engine::Vec2 cell = grid->CellPosition(i, 2);
        // CellPosition is relative to the Heroes object, while the store keeps world positions, so
        // the cell is converted before comparing.
        const engine::Vec3 expected = t.Board->Heroes->transform.TransformPoint({cell.x, cell.y, 0.0f});
        EXPECT_NEAR(b.h.Store().GetFloat(fmt::format("Key_MergingBladesPosXFormat{0}", i), 0.0f), expected.x, 0.01f);
        EXPECT_NEAR(b.h.Store().GetFloat(fmt::format("Key_MergingBladesPosYFormat{0}", i), 0.0f), expected.y, 0.01f);
    }
}

// A drag brings its card on top of the others (the last child); the arrange
// still lays the board out in HeroList's order, and the cards are stacked in
// that order again.
TEST(Merge, ArrangeAfterADragFollowsTheBoardsOrder) {
    BoardHarness b;
    game::Title& t = b.T();
    b.Put(0, A);
    b.Put(1, B);
    b.Put(2, {600.0f, 300.0f});
    const engine::Vec2 free{300.0f, 700.0f};
    // The drag changes only the child order, to 1, 2, 0, while HeroList stays 0, 1, 2. With the
    // two orders different, the checks below show which one the arrange follows.
    b.h.Drag(A, free);
    b.h.Step();
    ASSERT_EQ(b.Indices(), std::vector<int>({0, 1, 2})) << "a drag onto empty space keeps the board";
    engine::Transform& heroes = t.Board->Heroes->transform;
    ASSERT_EQ(heroes.ChildCount(), 3);
    EXPECT_EQ(heroes.GetChild(2)->gameObject, t.Board->HeroList[0].Get()) << "the dragged card lies on top";

    t.OnArrangeClick();
    b.h.StepSeconds(0.35);
    auto* grid = t.Board->Heroes->GetComponent<engine::GridLayout>();
    // The places are final only once the grid has been switched off, so the test stops here if the
    // arrange is still running.
    ASSERT_FALSE(grid->IsEnabled());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::Vec2 cell = grid->CellPosition(i, 3);
        const engine::Vec3 expected = heroes.TransformPoint({cell.x, cell.y, 0.0f});
        const engine::Vec2 at = BoardHarness::At(t.Board->HeroList[static_cast<size_t>(i)].Get());
        EXPECT_NEAR(at.x, expected.x, 0.01f);
        EXPECT_NEAR(at.y, expected.y, 0.01f);
        EXPECT_NEAR(b.h.Store().GetFloat(fmt::format("Key_MergingBladesPosXFormat{0}", i), 0.0f), expected.x, 0.01f);
        // Child order decides what lies on top, so the card dragged to the front must be back at
        // child 0.
        EXPECT_EQ(heroes.GetChild(i)->gameObject, t.Board->HeroList[static_cast<size_t>(i)].Get());
    }
}

}  // namespace
