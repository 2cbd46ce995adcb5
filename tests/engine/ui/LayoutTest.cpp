/*
 * Builds small scenes through UiTestScene and checks the local positions that GridLayout and
 * VerticalLayout give their children. Build makes the board, the grid and its cards; a Step or a
 * direct LayoutNow then moves the cards, and the tests read the transforms back. Positions are
 * cell centres measured from the parent's centre, with y pointing up. The parameterised suite
 * covers corners, columns and spacing, while the later tests cover switching off, skipped
 * children, padding and fitting to height.
 */
#include "engine/core/World.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/VerticalLayout.h"

#include "engine/ui/UiTestScene.h"

#include <vector>

namespace engine {
namespace {

using testing::UiTestScene;
using Corner = GridLayout::Corner;

struct GridCase {
    const char* name;
    Corner corner;
    int columns;
    Vec2 spacing;
    int children;
    std::vector<Vec2> expected;  // local positions, in child order
};

// A failure names the case, not the bytes of the struct.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

// The board: a 400 x 400 rectangle centred at (360, 640), 100 x 100 cells.
class GridLayoutTest : public UiTestScene, public ::testing::WithParamInterface<GridCase> {
protected:
    GameObject* board = nullptr;
    GridLayout* grid = nullptr;
    std::vector<GameObject*> cards;

    // Call once per test, before touching grid or cards. The cards are made at canvas (0, 0)
    // rather than in their cells, so the expected positions can only come from the layout.
    void Build(const GridCase& c) {
        board = GameObject::Create("Heroes", &canvas->transform);
        board->transform.localPosition = {360, 640, 0};
        board->transform.size = {400, 400};
        grid = board->AddComponent<GridLayout>();
        grid->cellSize = {100, 100};
        grid->spacing = c.spacing;
        grid->startCorner = c.corner;
        grid->constraint = GridLayout::Constraint::FixedColumnCount;
        grid->constraintCount = c.columns;
        for (int i = 0; i < c.children; ++i) {
            GameObject* card = MakeImage("card", board, {0, 0});
            // A depth the layout has no reason to choose, so the z check shows that it moves cards
            // in x and y only.
            card->transform.localPosition.z = 5;
            cards.push_back(card);
        }
    }
};

TEST_P(GridLayoutTest, PlacesChildrenFromTheStartCorner) {
    const GridCase& c = GetParam();
    Build(c);
    Step();
    ASSERT_EQ(cards.size(), c.expected.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(cards[i]->transform.localPosition.x, c.expected[i].x);
        EXPECT_FLOAT_EQ(cards[i]->transform.localPosition.y, c.expected[i].y);
        EXPECT_EQ(cards[i]->transform.localPosition.z, 5);
    }
    // On the canvas the grid sits on the board's rectangle.
    EXPECT_FLOAT_EQ(cards[0]->transform.Position().x, 360 + c.expected[0].x);
}

// UpperLeftThreeColumns: the board's left edge is -200, so the first centre is -200 + 50 = -150; a
// step is 100 + 10, giving -40 and 70, and the next row is 150 - 110 = 40. The corner changes only
// the filling order inside the block, which stays at the upper left: UpperRight starts at 70, not
// 150. With fewer children than columns the block shrinks to the columns in use, so two cards in
// four columns start at -30.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayoutTest,
    ::testing::Values(
        GridCase{"UpperLeftThreeColumns", Corner::UpperLeft, 3, {10, 10}, 5,
                 {{-150, 150}, {-40, 150}, {70, 150}, {-150, 40}, {-40, 40}}},
        GridCase{"UpperRightThreeColumns", Corner::UpperRight, 3, {10, 10}, 5,
                 {{70, 150}, {-40, 150}, {-150, 150}, {70, 40}, {-40, 40}}},
        GridCase{"LowerLeftTwoColumns", Corner::LowerLeft, 2, {0, 0}, 3, {{-150, 50}, {-50, 50}, {-150, 150}}},
        GridCase{"LowerRightFewerChildrenThanColumns", Corner::LowerRight, 4, {20, 5}, 2, {{-30, 150}, {-150, 150}}},
        GridCase{"OneColumn", Corner::UpperLeft, 1, {0, 20}, 3, {{-150, 150}, {-150, 30}, {-150, -90}}},
        GridCase{"ZeroColumnsMeansOne", Corner::UpperLeft, 0, {0, 0}, 2, {{-150, 150}, {-150, 50}}}),
    [](const ::testing::TestParamInfo<GridCase>& p) { return std::string(p.param.name); });

// A suite of its own, because googletest does not let TEST_F and TEST_P share one. GetParam has no
// value here, so each test passes its own case to Build.
class GridLayoutSwitchTest : public GridLayoutTest {};

TEST_F(GridLayoutSwitchTest, SwitchedOffKeepsTheLastPositionsAndLetsCardsMove) {
    Build({"", Corner::UpperLeft, 3, {10, 10}, 3, {}});
    grid->SetEnabled(false);
    cards[1]->transform.localPosition = {7, 7, 0};
    Step();
    EXPECT_EQ(cards[1]->transform.localPosition, (Vec3{7, 7, 0}));  // off from the start: untouched

    grid->SetEnabled(true);  // lays out at once
    EXPECT_FLOAT_EQ(cards[1]->transform.localPosition.x, -40);
    Step();
    grid->SetEnabled(false);
    Step();
    EXPECT_FLOAT_EQ(cards[1]->transform.localPosition.x, -40);
    EXPECT_FLOAT_EQ(cards[1]->transform.localPosition.y, 150);

    // The grid is off by now, so a card moved by hand must stay put through the next frame.
    cards[1]->transform.localPosition = {33, -20, 0};
    Step();
    EXPECT_EQ(cards[1]->transform.localPosition, (Vec3{33, -20, 0}));
}

TEST_F(GridLayoutSwitchTest, InactiveAndDestroyedChildrenTakeNoCell) {
    Build({"", Corner::UpperLeft, 3, {0, 0}, 4, {}});
    cards[0]->SetActive(false);
    Destroy(cards[1]);
    // No frame runs after Destroy, so the layout itself has to pass over the destroyed card. Cards
    // 2 and 3 then take the first two cells, at -150 and -50.
    grid->LayoutNow();
    EXPECT_FLOAT_EQ(cards[2]->transform.localPosition.x, -150);
    EXPECT_FLOAT_EQ(cards[3]->transform.localPosition.x, -50);
    cards.push_back(MakeImage("late", board, {0, 0}));  // appended cards fill the next cell
    Step();
    EXPECT_FLOAT_EQ(cards[4]->transform.localPosition.x, 50);
}

TEST_F(GridLayoutSwitchTest, AlignmentPaddingAndChildSize) {
    Build({"", Corner::UpperLeft, 2, {0, 0}, 2, {}});
    grid->childAlignment = GridLayout::Alignment::MiddleCenter;
    grid->padding = {10, 30, 0, 0};
    grid->controlChildSize = true;
    grid->cellSize = {80, 60};
    grid->LayoutNow();
    // Area 360 wide from x=-190; the 160-wide block is centred in it.
    EXPECT_FLOAT_EQ(cards[0]->transform.localPosition.x, -190 + 100 + 40);
    // Both cards share one row, centred in a height without padding, hence 0.
    EXPECT_FLOAT_EQ(cards[0]->transform.localPosition.y, 0);
    EXPECT_EQ(cards[1]->transform.size, (Vec2{80, 60}));
}

TEST_F(UiTestScene, VerticalLayoutStacksFromTheTopAndCanFitItsHeight) {
    GameObject* list = GameObject::Create("Content", &canvas->transform);
    list->transform.size = {500, 300};
    auto* layout = list->AddComponent<VerticalLayout>();
    layout->spacing = 10;
    GameObject* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = MakeImage("row", list, {0, 0}, {200, 50});
        // An offset the layout must overwrite: the rows are expected back at x = 0.
        rows[i]->transform.localPosition.x = 99;
    }
    rows[1]->transform.localScale = {1, 2, 1};  // 100 tall on the list
    GameObject* hidden = MakeImage("hidden", list, {0, 0}, {200, 50});
    hidden->SetActive(false);

    Step();
    // The list's top is at 150. Row 0 is centred at 150 - 25 = 125, row 1 at 125 - 25 - 10 - 50 =
    // 40 and row 2 at 40 - 50 - 10 - 25 = -45. The preferred height is 50 + 100 + 50 plus two gaps
    // of 10, so the hidden row adds neither height nor a gap.
    EXPECT_FLOAT_EQ(rows[0]->transform.localPosition.y, 125);
    EXPECT_FLOAT_EQ(rows[1]->transform.localPosition.y, 40);
    EXPECT_FLOAT_EQ(rows[2]->transform.localPosition.y, -45);
    EXPECT_FLOAT_EQ(rows[2]->transform.localPosition.x, 0);
    EXPECT_FLOAT_EQ(layout->PreferredHeight(), 220);

    layout->fitHeight = true;
    layout->padding.top = 5;
    Step();
    // 220 plus the top padding of 5. The rows are placed against the new height within the same
    // frame, from a top edge at 225 / 2 = 112.5.
    EXPECT_FLOAT_EQ(list->transform.size.y, 225);
    EXPECT_FLOAT_EQ(rows[0]->transform.localPosition.y, 112.5f - 5 - 25);
}

}  // namespace
}  // namespace engine
