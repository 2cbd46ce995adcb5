#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// How the 720 x 1280 logical screen sits inside an output of any size: scaled
// uniformly to the largest size that fits, centred, with black bars on the
// sides that do not fit. Output pixels have y down; canvas units have y up.
struct Letterbox {
    static constexpr float LogicalWidth = 720.0f;
    static constexpr float LogicalHeight = 1280.0f;

    float scale = 1.0f;    // output pixels per canvas unit
    float offsetX = 0.0f;  // output pixels left of the logical screen
    float offsetY = 0.0f;  // output pixels above the logical screen
    int outputWidth = static_cast<int>(LogicalWidth);
    int outputHeight = static_cast<int>(LogicalHeight);

    static Letterbox Fit(int outputWidth, int outputHeight);

    // Output pixel (y down) to canvas units (y up). Points in the bars map
    // outside 0..720 x 0..1280.
    Vec2 OutputToCanvas(Vec2 outputPixel) const;
    Vec2 CanvasToOutput(Vec2 canvas) const;

    // The logical screen's rectangle in output pixels.
    float ViewWidth() const { return LogicalWidth * scale; }
    float ViewHeight() const { return LogicalHeight * scale; }
};

}  // namespace engine
