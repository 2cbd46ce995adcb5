/*
 * Places the children of an object in a grid, working out every position afresh on each pass.
 * LayoutNow gathers the children that count and asks CellPosition for the centre of each one's
 * cell; CellPosition gets the column and row counts from GridShape. Positions are measured from
 * the centre of the rectangle with y up, so rows go down by subtracting.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Rounds up for a >= 0 and b > 0: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Children that take a cell: active, and not on their way out (a card merged
// away this frame must not hold a place).
std::vector<Transform*> LaidOutChildren(const Transform& parent) {
    std::vector<Transform*> out;
    for (Transform* child : parent.Children()) {
        if (child->gameObject->ActiveSelf() && !child->gameObject->IsDestroying()) out.push_back(child);
    }
    return out;
}

// Share of the free space left of (x) / above (y) the block, per alignment.
float AlignX(GridLayout::Alignment a) {
    switch (a) {
        case GridLayout::Alignment::UpperCenter:
        case GridLayout::Alignment::MiddleCenter:
        case GridLayout::Alignment::LowerCenter: return 0.5f;
        case GridLayout::Alignment::UpperRight:
        case GridLayout::Alignment::MiddleRight:
        case GridLayout::Alignment::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}

float AlignY(GridLayout::Alignment a) {
    switch (a) {
        case GridLayout::Alignment::MiddleLeft:
        case GridLayout::Alignment::MiddleCenter:
        case GridLayout::Alignment::MiddleRight: return 0.5f;
        case GridLayout::Alignment::LowerLeft:
        case GridLayout::Alignment::LowerCenter:
        case GridLayout::Alignment::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}

}  // namespace

void GridLayout::GridShape(int count, int& columns, int& rows) const {
    // With at least one cell, columns and rows both come out as 1 or more, which CellPosition
    // needs to divide by them.
    count = std::max(count, 1);
    const Vec2 area{transform->size.x - padding.left - padding.right, transform->size.y - padding.top - padding.bottom};
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = std::max(constraintCount, 1);
            rows = CeilDiv(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = std::max(constraintCount, 1);
            columns = CeilDiv(count, rows);
            break;
        case Constraint::Flexible:
            // As many cells as fit along the filling axis.
            if (startAxis == Axis::Horizontal) {
                // n cells take n * cell + (n - 1) * spacing, hence the extra spacing added to the
                // area: 320 wide with cells of 100 and spacing 10 gives 330.001 / 110, so 3. The
                // 0.001 keeps rounding errors from costing an exact fit its last cell.
                columns = std::max(1, static_cast<int>(std::floor((area.x + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
                rows = CeilDiv(count, columns);
            } else {
                rows = std::max(1, static_cast<int>(std::floor((area.y + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
                columns = CeilDiv(count, rows);
            }
            break;
    }
    // The block holds only the cells in use.
    if (startAxis == Axis::Horizontal) {
        // Rows follow from the columns again, so they can end up below a fixed row count: 4 fixed
        // rows and 6 cells give 2 columns, then 3 rows.
        rows = CeilDiv(count, columns);
        columns = std::min(columns, count);
    } else {
        columns = CeilDiv(count, rows);
        rows = std::min(rows, count);
    }
}

Vec2 GridLayout::CellPosition(int index, int count) const {
    int columns = 1;
    int rows = 1;
    GridShape(count, columns, rows);

    int column = startAxis == Axis::Horizontal ? index % columns : index / rows;
    int row = startAxis == Axis::Horizontal ? index / columns : index % rows;
    // Mirrored within the used columns: with 3 columns, column 0 becomes 2, so a short last row
    // starts at the right.
    if (startCorner == Corner::UpperRight || startCorner == Corner::LowerRight) column = columns - 1 - column;
    if (startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight) row = rows - 1 - row;

    const Vec2 size = transform->size;
    const Vec2 block{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                     static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    const Vec2 area{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    // The free space is negative when the block is larger than the area; a centred block then
    // sticks out equally on both sides.
    const float left = -size.x * 0.5f + padding.left + (area.x - block.x) * AlignX(childAlignment);
    const float top = size.y * 0.5f - padding.top - (area.y - block.y) * AlignY(childAlignment);
    // Half a cell leads from the cell's upper left corner to its centre.
    return {left + static_cast<float>(column) * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
            top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y * 0.5f};
}

void GridLayout::LayoutNow() {
    const std::vector<Transform*> children = LaidOutChildren(*transform);
    const int count = static_cast<int>(children.size());
    for (int i = 0; i < count; ++i) {
        Transform& child = *children[static_cast<size_t>(i)];
        const Vec2 p = CellPosition(i, count);
        child.localPosition.x = p.x;
        child.localPosition.y = p.y;
        if (controlChildSize) child.size = cellSize;
    }
}

void GridLayout::OnEnable() { LayoutNow(); }

// Running every frame picks up added, removed or hidden children without any notification, and
// overrides positions set elsewhere.
void GridLayout::Update() { LayoutNow(); }

}  // namespace engine
