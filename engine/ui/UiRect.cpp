#include "engine/ui/UiRect.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

bool UiRect::Contains(Vec2 p) const { return p.x >= Left() && p.x <= Right() && p.y >= Bottom() && p.y <= Top(); }

UiRect UiRect::Of(const Transform& transform) {
    const Vec3 scale = transform.LossyScale();
    // A mirrored object (negative scale) still covers the same area.
    return UiRect{transform.Position().XY(), {transform.size.x * std::abs(scale.x), transform.size.y * std::abs(scale.y)}};
}

bool UiRect::ContainsPoint(const Transform& transform, Vec2 canvasPoint) { return Of(transform).Contains(canvasPoint); }

}  // namespace engine
