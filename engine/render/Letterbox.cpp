/*
 * Computes how the logical screen is scaled and centred in an output, and converts points both
 * ways. The two conversions are inverses and flip y around LogicalHeight; one divides by scale,
 * which therefore must not be zero.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
    Letterbox box;
    box.outputWidth = std::max(outputWidth, 0);
    box.outputHeight = std::max(outputHeight, 0);
    if (box.outputWidth == 0 || box.outputHeight == 0) {
        // A minimised window: nothing is visible, keep the mapping finite.
        box.scale = 1.0f;
        return box;
    }
    const float w = static_cast<float>(box.outputWidth);
    const float h = static_cast<float>(box.outputHeight);
    // For a 1280 x 1280 output the ratios are about 1.78 and 1, so scale is 1, offsetX is (1280 -
    // 720) / 2 = 280 and offsetY is 0.
    box.scale = std::min(w / LogicalWidth, h / LogicalHeight);
    box.offsetX = (w - LogicalWidth * box.scale) * 0.5f;
    box.offsetY = (h - LogicalHeight * box.scale) * 0.5f;
    return box;
}

Vec2 Letterbox::OutputToCanvas(Vec2 p) const {
    return {(p.x - offsetX) / scale, LogicalHeight - (p.y - offsetY) / scale};
}

Vec2 Letterbox::CanvasToOutput(Vec2 c) const {
    return {offsetX + c.x * scale, offsetY + (LogicalHeight - c.y) * scale};
}

}  // namespace engine
