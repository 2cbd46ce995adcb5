#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"
#include "engine/ui/LayoutPadding.h"

namespace engine {

class Transform;

// Lines up the active children of its object on a grid inside the object's
// rectangle, in child order, every frame while it is enabled. Switching it off
// leaves every child where it was last put, free to be moved.
class GridLayout : public Behaviour {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };  // which way the cells fill first
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    // Where the block of used cells sits inside the rectangle.
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    LayoutPadding padding;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Alignment childAlignment = Alignment::UpperLeft;
    Constraint constraint = Constraint::FixedColumnCount;
    int constraintCount = 1;
    // Also set each child's rectangle size to the cell size.
    bool controlChildSize = false;

    // Places the children now (it also happens on enable and every Update).
    void LayoutNow();
    // The local position (in this object's space) of cell `index` when
    // `count` children are laid out.
    Vec2 CellPosition(int index, int count) const;

    void OnEnable() override;
    void Update() override;

private:
    void GridShape(int count, int& columns, int& rows) const;
};

}  // namespace engine
