/*
 * Tests how the 720 by 1280 canvas is fitted into a window and how pointer positions are converted
 * to canvas units and back. Each case checks the computed scale and bar offsets first, then uses
 * them for the conversion.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The scale is the smaller of w / 720 and h / 1280, and the leftover space is split evenly. For
// 1920x1080 that is 1080 / 1280 = 0.84375, a picture 607.5 wide, and bars of (1920 - 607.5) / 2 =
// 656.25. Pointers in a bar map outside the canvas and are not clamped: (0 - 656.25) / 0.84375 is
// about -777.78.
TEST(LetterboxTest, MapsPointersIntoCanvasUnitsForAnyWindowShape) {
    struct Case {
        const char* name;
        int w, h;
        float scale, offsetX, offsetY;
        Vec2 pointer;  // window pixels, y down
        Vec2 canvas;   // canvas units, y up
    };
    const Case cases[] = {
        // 1920x1080: height limits, bars left and right.
        {"wide, centre", 1920, 1080, 0.84375f, 656.25f, 0, {960, 540}, {360, 640}},
        {"wide, top left of the picture", 1920, 1080, 0.84375f, 656.25f, 0, {656.25f, 0}, {0, 1280}},
        {"wide, in the left bar", 1920, 1080, 0.84375f, 656.25f, 0, {0, 1080}, {-777.7778f, 0}},
        // 540x1920: width limits, bars above and below.
        {"tall, bottom right of the picture", 540, 1920, 0.75f, 0, 480, {540, 1440}, {720, 0}},
        {"tall, in the top bar", 540, 1920, 0.75f, 0, 480, {270, 0}, {360, 1920}},
        // 540x960 is exactly the screen's shape.
        {"exact fit", 540, 960, 0.75f, 0, 0, {135, 240}, {180, 960}},
        {"exact fit, native size", 720, 1280, 1.0f, 0, 0, {10, 20}, {10, 1260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox box = Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
        const Vec2 canvas = box.OutputToCanvas(c.pointer);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3f);
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3f);
        // Starts from the computed point, so this checks that the two methods undo each other.
        const Vec2 back = box.CanvasToOutput(canvas);
        EXPECT_NEAR(back.x, c.pointer.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pointer.y, 1e-3f);
    }
}

TEST(LetterboxTest, AnEmptyOutputKeepsTheMappingFinite) {
    // A plain fit would give a scale of 0 here, and dividing by it would yield NaN.
    const Letterbox box = Letterbox::Fit(0, 0);
    const Vec2 p = box.OutputToCanvas({0, 0});
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

}  // namespace
}  // namespace engine
