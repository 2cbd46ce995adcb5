#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

// A sprite (or a plain rectangle of `color` when there is none) drawn over the
// object's rectangle. Also the usual pointer target.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical };

    const Sprite* sprite = nullptr;
    Color color = Color::White();
    // Progress bars: only the first fillAmount of the rectangle is drawn,
    // from the left (Horizontal) or from the bottom (Vertical).
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;

    // Resizes the rectangle to the sprite's own size (no sprite: unchanged).
    void SetNativeSize();
};

}  // namespace engine
