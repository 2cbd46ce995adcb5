#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class Transform;

// An axis-aligned interface rectangle in canvas units, given by its centre.
struct UiRect {
    Vec2 center{};
    Vec2 size{};

    float Left() const { return center.x - size.x * 0.5f; }
    float Right() const { return center.x + size.x * 0.5f; }
    float Bottom() const { return center.y - size.y * 0.5f; }
    float Top() const { return center.y + size.y * 0.5f; }
    // Edges included, so neighbouring cells both claim their shared border.
    bool Contains(Vec2 point) const;

    // The object's rectangle: centred on its world position, its size scaled
    // by the lossy scale. Rotation is ignored.
    static UiRect Of(const Transform& transform);
    static bool ContainsPoint(const Transform& transform, Vec2 canvasPoint);
};

inline UiRect RectOf(const Transform& transform) { return UiRect::Of(transform); }

}  // namespace engine
