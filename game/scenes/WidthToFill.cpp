/*
 * Converts the object's current width into a horizontal fill fraction.
 */
#include "game/scenes/WidthToFill.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

void WidthToFill::Start() { Update(); }

void WidthToFill::Update() {
    engine::Image* fill = Fill.Get();
    if (!fill) return;
    const float span = FullWidth - EmptyWidth;
    // Widths 20 to 120 at 70 give 0.5; a zero or negative span shows full instead of dividing.
    const float r = span > 0.0f ? (transform->size.x - EmptyWidth) / span : 1.0f;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = std::clamp(r, 0.0f, 1.0f);
}

}  // namespace game
