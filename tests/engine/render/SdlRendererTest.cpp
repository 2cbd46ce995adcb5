#include "engine/render/SdlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Pixel = OffscreenRenderer::Pixel;

constexpr Color kBackground = Color::Hex(0x336699);

// Set TOWNGUARD_RENDER_TEST_OUT to a folder to keep the test pictures.
void Keep(const fs::path& png) {
    if (const char* out = std::getenv("TOWNGUARD_RENDER_TEST_OUT")) {
        // Errors land in ec and are not looked at, so a picture that cannot be kept does not fail
        // the test.
        std::error_code ec;
        fs::create_directories(out, ec);
        fs::copy_file(png, fs::path(out) / png.filename(), fs::copy_options::overwrite_existing, ec);
    }
}

::testing::AssertionResult Near(Pixel actual, Pixel expected, int tolerance = 3) {
    // Alpha is not compared. Red, green and blue may each be off by the tolerance, as blending and
    // rounding shift a channel slightly: with 3, an expected 128 accepts 125 to 131 and refuses
    // 132.
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                             << ") want (" << int(expected.r) << "," << int(expected.g) << ","
                                             << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

// Pixels brighter than dark grey in the output rectangle [x0, x1) x [y0, y1):
// the glyphs of a label drawn on black.
int LitPixels(const OffscreenRenderer& offscreen, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Pixel p = offscreen.PixelAt(x, y);
            // The limit is on the sum of the three channels: (40,40,40) is not lit, (41,40,40) is.
            // Faint edge pixels of a glyph therefore do not count.
            if (p.r + p.g + p.b > 120) ++n;
        }
    }
    return n;
}

Pixel Rgb(Color c) {
    // Rounds to the nearest step, halves upwards, so 0.5 becomes 128. Channels must lie in 0..1 to
    // fit a byte. The alpha of the colour is dropped; blend it by hand before calling.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

Camera* MakeCamera() {
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->transform->localPosition = {0, 0, -10};
    // This is half the visible height: 12.8 units over 1280 pixels. World (x, y) is thus output
    // (360 + 100x, 640 - 100y), for example (-2, 3) is (160, 340). Changing it moves the world
    // pixels that the tests probe.
    cam->orthographicSize = 6.4f;  // 100 output pixels per world unit at 720x1280
    cam->backgroundColor = kBackground;
    return cam;
}

SpriteRenderer* MakeSprite(const char* name, Sprite::Shape shape, Vec2 size, Vec3 pos, Color color,
                           Transform* parent = nullptr) {
    auto* sr = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
    // The size is in sprite pixels, 100 to a world unit, and with MakeCamera's view a sprite pixel
    // is also one output pixel.
    sr->sprite = Resources::ShapeSprite(shape, size);
    sr->color = color;
    sr->transform->localPosition = pos;
    return sr;
}

Transform* MakeCanvas() {
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>();
    return &go->transform;
}

Image* MakeImage(const char* name, Transform* parent, Vec2 centre, Vec2 size, Color color) {
    auto* image = GameObject::Create(name, parent)->AddComponent<Image>();
    image->color = color;
    // The centre is relative to the parent. Directly under the canvas it counts from the bottom
    // left with y up, so canvas y 100 is output row 1180; under another image, (0, 0) is that
    // image's centre.
    image->transform->localPosition = {centre.x, centre.y, 0};
    image->transform->size = size;
    return image;
}

// A 100 x 100 SVG of an orange square `inset` pixels in from every edge.
Sprite OrangeSquareSvg(const fs::path& folder, const char* name, int inset) {
    const fs::path svg = folder / (std::string(name) + ".svg");
    // The stream is a temporary, destroyed at the end of this statement, so the file is complete
    // and closed before anything reads it.
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                       << "<rect x=\"" << inset << "\" y=\"" << inset << "\" width=\"" << 100 - 2 * inset
                       << "\" height=\"" << 100 - 2 * inset << "\" fill=\"#ff8000\"/></svg>";
    Sprite sprite;
    sprite.name = name;
    // Only the path is stored here, so the folder has to exist until the sprite has been drawn.
    sprite.file = svg.string();
    sprite.size = {100, 100};
    return sprite;
}

std::unique_ptr<OffscreenRenderer> MakeOffscreen() {
    std::string error;
    auto r = OffscreenRenderer::Create(error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is only recorded
    // here and the callers assert on the pointer before using it.
    EXPECT_TRUE(r) << error;
    return r;
}

// World (0,0) is output pixel (360, 640); y goes down on the output.
TEST(SdlRendererTest, ScreenshotShowsWorldAndCanvasAtTheirPixels) {
    testsupport::TempDir dir;
    Engine engine;
    MakeCamera();
    MakeSprite("red square", Sprite::Shape::Rect, {100, 100}, {-2, 3, 0}, Color(1, 0, 0));
    MakeSprite("green disc", Sprite::Shape::Circle, {200, 200}, {2, -2, 0}, Color(0, 1, 0));
    // Half of white over the background (51,102,153) gives about (153,178,204), which the probe
    // below expects.
    MakeSprite("half white", Sprite::Shape::Rect, {100, 100}, {0, 5, 0}, Color(1, 1, 1, 0.5f));
    Transform* canvas = MakeCanvas();
    MakeImage("blue bar", canvas, {360, 100}, {200, 50}, Color(0, 0, 1));
    // Canvas order: a child above its parent, a later sibling above an earlier one.
    Image* panel = MakeImage("panel", canvas, {100, 200}, {100, 100}, Color(1, 1, 0));
    MakeImage("on panel", panel->transform, {0, 0}, {40, 40}, Color(1, 0, 1));
    MakeImage("sibling over", canvas, {140, 200}, {40, 40}, Color(0, 1, 1));
    MakeImage("hidden", canvas, {600, 200}, {40, 40}, Color(1, 0, 0))->gameObject->SetActive(false);
    // A sprite under the canvas belongs to the interface, not the world.
    MakeSprite("not world", Sprite::Shape::Rect, {100, 100}, {2, 4, 0}, Color(1, 0, 0), canvas);

    // This test goes through a PNG written to disk and read back, so it covers the picture file as
    // well as the drawing.
    const fs::path png = dir.Path() / "scene.png";
    std::string error;
    ASSERT_TRUE(OffscreenRenderer::Capture(png, error)) << error;
    Keep(png);

    int w = 0;
    int h = 0;
    std::vector<Pixel> pixels;
    ASSERT_TRUE(OffscreenRenderer::ReadPng(png, w, h, pixels, error)) << error;
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 1280);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; };

    const Pixel bg = Rgb(kBackground);
    struct Probe {
        const char* what;
        int x, y;
        Pixel expected;
    };
    // The points sit a few pixels from the edges. The red square covers x 110..210, so 113 is
    // inside and 215 outside. The disc's corner point is 127 pixels from its centre, beyond the
    // radius of 100. The last point is where the sprite under the canvas would appear if its
    // position (2, 4) were taken as a world position.
    const Probe probes[] = {
        {"background", 20, 20, bg},
        {"red square centre", 160, 340, {255, 0, 0, 255}},
        {"red square inside its edge", 113, 293, {255, 0, 0, 255}},
        {"just outside the red square", 215, 340, bg},
        {"green disc centre", 560, 840, {0, 255, 0, 255}},
        {"green disc bounding-box corner", 650, 930, bg},
        {"half white over the background", 360, 140, {153, 178, 204, 255}},
        {"blue bar", 360, 1180, {0, 0, 255, 255}},
        {"right of the blue bar", 470, 1180, bg},
        {"panel", 70, 1080, {255, 255, 0, 255}},
        {"child over its panel", 100, 1080, {255, 0, 255, 255}},
        {"later sibling over the panel", 140, 1080, {0, 255, 255, 255}},
        {"inactive image", 600, 1080, bg},
        {"sprite under the canvas", 560, 240, bg},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(at(p.x, p.y), p.expected)) << p.what;
}

TEST(SdlRendererTest, WorldSortsByOrderThenDepthThenCreation) {
    struct Case {
        const char* name;
        int orderA, orderB;
        float zA, zB;
        bool aOnTop;
    };
    // Both squares cover the same pixels, so the colour in the middle tells which was drawn last.
    // The second case sets the rules against each other: a is nearer at z -5, yet its lower order
    // puts it under b. In the full tie b wins because it is created after a.
    const Case cases[] = {
        {"higher sorting order on top", 1, 0, 0, 0, true},
        {"lower sorting order under", -1, 0, -5, 5, false},
        {"same order: nearer (smaller z) on top", 0, 0, -1, 1, true},
        {"same order: further (larger z) under", 0, 0, 2, 1, false},
        {"full tie: the later created on top", 0, 0, 0, 0, false},
    };
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts from an empty world, so the squares of the case before
        // cannot cover these.
        Engine engine;
        MakeCamera();
        auto* a = MakeSprite("a", Sprite::Shape::Rect, {100, 100}, {0, 0, c.zA}, Color(1, 0, 0));
        auto* b = MakeSprite("b", Sprite::Shape::Rect, {100, 100}, {0, 0, c.zB}, Color(0, 1, 0));
        a->sortingOrder = c.orderA;
        b->sortingOrder = c.orderB;
        offscreen->Render();
        EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), c.aOnTop ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 255}));
    }
}

TEST(SdlRendererTest, ImagesFillFromTheLeftOrTheBottomAndTurn) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera();
    Transform* canvas = MakeCanvas();
    Image* bar = MakeImage("bar", canvas, {360, 640}, {400, 40}, Color(1, 0, 0));
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.25f;  // x 160..260 of 160..560
    Image* column = MakeImage("column", canvas, {100, 300}, {40, 200}, Color(0, 1, 0));
    column->fillMethod = Image::FillMethod::Vertical;
    column->fillAmount = 0.5f;  // canvas y 200..300
    Image* turned = MakeImage("turned", canvas, {600, 1000}, {200, 20}, Color(0, 0, 1));
    turned->transform->localRotation = 90.0f;  // now 20 wide, 200 tall

    offscreen->Render();
    const Pixel bg = Rgb(kBackground);
    EXPECT_TRUE(Near(offscreen->PixelAt(200, 640), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(offscreen->PixelAt(300, 640), bg));
    EXPECT_TRUE(Near(offscreen->PixelAt(100, 1280 - 250), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(offscreen->PixelAt(100, 1280 - 350), bg));
    // The turned bar covers x 590..610 and canvas y 900..1100, so this point is only blue after
    // the turn. The next one, x 680, lies within the unturned bar's 500..700 and must now show
    // background.
    EXPECT_TRUE(Near(offscreen->PixelAt(600, 1280 - 1080), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(offscreen->PixelAt(680, 1280 - 1000), bg));
}

// Pictures are kept without their empty margins; a fill still takes its share
// of the whole picture, and a turn still turns about the whole one's centre.
TEST(SdlRendererTest, PicturesWithEmptyMarginsFillAndTurnAsTheWholePictureWould) {
    testsupport::TempDir dir;
    Sprite sprite = OrangeSquareSvg(dir.Path(), "inset", 25);
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera();
    Transform* canvas = MakeCanvas();
    // 200 x 200 at the centre: the square covers x 310..410.
    Image* image = MakeImage("inset", canvas, {360, 640}, {200, 200}, Color::White());
    // The image keeps a pointer to the local sprite, which is declared before the engine and so is
    // destroyed after it.
    image->sprite = &sprite;
    const Pixel orange{255, 128, 0, 255};
    const Pixel bg = Rgb(kBackground);
    struct Case {
        const char* name;
        Image::FillMethod method;
        float fill;
        float degrees;
        std::vector<std::pair<int, int>> orangeAt;
        std::vector<std::pair<int, int>> bgAt;
    };
    // The whole picture spans x 260..460 and output y 540..740, the square 310..410 and 590..690.
    // Half from the left ends at x 360, so 355 is orange and 365 is not. A fill of 0.2 ends at x
    // 300, before the square starts; measured on the square alone it would reach 330 and colour x
    // 320.
    const Case cases[] = {
        {"whole", Image::FillMethod::None, 1.0f, 0.0f, {{320, 640}, {400, 640}}, {{300, 640}, {420, 640}}},
        {"left half", Image::FillMethod::Horizontal, 0.5f, 0.0f, {{320, 640}, {355, 640}}, {{300, 640}, {365, 640}}},
        {"a fill inside the margin", Image::FillMethod::Horizontal, 0.2f, 0.0f, {}, {{320, 640}, {300, 640}}},
        {"bottom half", Image::FillMethod::Vertical, 0.5f, 0.0f, {{360, 645}, {360, 685}}, {{360, 635}, {360, 695}}},
        {"turned a quarter", Image::FillMethod::None, 1.0f, 90.0f, {{360, 640}, {400, 600}}, {{420, 640}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillAmount = c.fill;
        image->transform->localRotation = c.degrees;
        offscreen->Render();
        for (auto [x, y] : c.orangeAt) EXPECT_TRUE(Near(offscreen->PixelAt(x, y), orange)) << x << "," << y;
        for (auto [x, y] : c.bgAt) EXPECT_TRUE(Near(offscreen->PixelAt(x, y), bg)) << x << "," << y;
    }
}

// Sprites share atlas pages, so a frame of many pictures switches textures
// rarely; more large pictures than the pages hold start the atlas over,
// and every one is still drawn.
TEST(SdlRendererTest, SpritesShareAtlasPagesAndOutgrowThemSafely) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera();
    std::vector<SpriteRenderer*> dots;
    for (int i = 0; i < 40; ++i) {
        // Every size a picture of its own: 20..59 pixels.
        const float d = 20.0f + static_cast<float>(i);
        dots.push_back(MakeSprite("dot", Sprite::Shape::Circle, {d, d}, {-3.0f + 0.15f * static_cast<float>(i), 0, 0},
                                  Color(0, 1, 0)));
    }
    offscreen->Render();
    // One call for each of the 40 dots and one for the background fill.
    EXPECT_EQ(offscreen->Renderer().DrawCallCount(), 41);
    EXPECT_LE(offscreen->Renderer().TextureSwitchCount(), 2) << "one page";

    // 120 pictures of about 250 pixels: more than all pages hold.
    for (SpriteRenderer* dot : dots) dot->gameObject->SetActive(false);
    std::vector<SpriteRenderer*> big;
    for (int i = 0; i < 120; ++i) {
        const float d = 240.0f + 0.1f * static_cast<float>(i);
        big.push_back(MakeSprite("big", Sprite::Shape::Circle, {d, d}, {0, 0, 0}, Color(1, 0, 0)));
    }
    // All the big discs tie on order and depth, so the last created is on top. Giving it a colour
    // of its own shows that it was still drawn after the atlas filled up.
    big.back()->color = Color(0, 0, 1);
    // The second frame begins with an atlas that the first one has already overfilled.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        offscreen->Render();
        // The last one drawn lies on top.
        EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), {0, 0, 255, 255}));
        // 100 pixels off the centre is still inside the last disc, whose radius is about 126.
        EXPECT_TRUE(Near(offscreen->PixelAt(360 + 100, 640), {0, 0, 255, 255}));
    }
}

TEST(SdlRendererTest, AMaskedViewportClipsItsRowsAndOnlyThem) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera();
    Transform* canvas = MakeCanvas();
    auto* viewport = GameObject::Create("Viewport", canvas);
    viewport->transform.localPosition = {360, 640, 0};
    viewport->transform.size = {200, 200};
    viewport->AddComponent<RectMask>();
    // The row covers x 160..560 and output y 440..840, the viewport only 260..460 and 540..740.
    // The points (210, 640) and (360, 480) lie in the row but outside the viewport, so they show
    // whether the clip works on both axes.
    MakeImage("row", &viewport->transform, {0, 0}, {400, 400}, Color(1, 0, 0));
    // Created after the viewport and outside its rectangle, so it would vanish if the clip were
    // still set when it is drawn.
    MakeImage("after", canvas, {600, 200}, {40, 40}, Color(0, 1, 0));

    offscreen->Render();
    const Pixel bg = Rgb(kBackground);
    EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(offscreen->PixelAt(455, 545), {255, 0, 0, 255})) << "inside the corner";
    EXPECT_TRUE(Near(offscreen->PixelAt(210, 640), bg)) << "the row is cut at the viewport";
    EXPECT_TRUE(Near(offscreen->PixelAt(360, 480), bg));
    EXPECT_TRUE(Near(offscreen->PixelAt(600, 1280 - 200), {0, 255, 0, 255})) << "the clip ends with the subtree";
}

TEST(SdlRendererTest, SvgSpritesRasteriseAtTheDrawnSizeAndReuseCloseSizes) {
    testsupport::TempDir dir;
    Sprite sprite = OrangeSquareSvg(dir.Path(), "dot", 0);

    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera();
    auto* sr = GameObject::Create("dot")->AddComponent<SpriteRenderer>();
    sr->sprite = &sprite;
    // Counts are compared with an earlier reading, so the test does not rely on where the counter
    // starts.
    const int64_t before = offscreen->Renderer().SpriteRasterCount();
    offscreen->Render();
    EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(offscreen->PixelAt(405, 685), {255, 128, 0, 255}));
    EXPECT_EQ(offscreen->Renderer().SpriteRasterCount(), before + 1);

    struct Step {
        float scale;
        int newRasters;
    };
    // A tween's small steps reuse the picture; a big change makes a sharp one.
    const Step steps[] = {{1.0f, 0}, {1.05f, 0}, {0.95f, 0}, {1.5f, 1}, {1.45f, 0}, {1.0f, 0}};
    // The steps build on each other. 1.05 and 0.95 stay close to the picture made at 1.0; 1.5 is
    // too far and makes a second one, which 1.45 then uses. Going back to 1.0 costs nothing, as
    // the first picture is still kept.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scale);
        const int64_t count = offscreen->Renderer().SpriteRasterCount();
        sr->transform->localScale = {s.scale, s.scale, 1};
        offscreen->Render();
        EXPECT_EQ(offscreen->Renderer().SpriteRasterCount(), count + s.newRasters);
    }
    EXPECT_TRUE(Near(offscreen->PixelAt(405, 685), {255, 128, 0, 255}));
    // At scale 1 the square ends at x 410 and y 690. Drawn at the 1.45 of an earlier step it would
    // reach x 432 and cover this point.
    EXPECT_TRUE(Near(offscreen->PixelAt(415, 695), Rgb(kBackground)));
}

TEST(SdlRendererTest, AnUnchangedLabelIsRasterisedOnce) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    SdlRenderer& r = offscreen->Renderer();
    Engine engine;
    MakeCamera();
    Transform* canvas = MakeCanvas();
    auto* label = GameObject::Create("lbl", canvas)->AddComponent<Text>();
    label->transform->localPosition = {360, 640, 0};
    label->transform->size = {400, 60};
    label->SetText("Gold 100");

    struct Step {
        const char* what;
        std::function<void()> change;
        int newRasters;
    };
    const Step steps[] = {
        {"first frame", [] {}, 1},
        {"unchanged", [] {}, 0},
        {"unchanged again", [] {}, 0},
        {"same text set again", [&] { label->SetText("Gold 100"); }, 0},
        {"new text", [&] { label->SetText("Gold 200"); }, 1},
        {"new colour", [&] { label->SetColor(Color(1, 1, 0)); }, 1},
        {"moved", [&] { label->transform->localPosition = {300, 600, 0}; }, 0},
        {"scaled a little", [&] { label->transform->localScale = {1.05f, 1.05f, 1}; }, 0},
        {"scaled a lot", [&] { label->transform->localScale = {2, 2, 1}; }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // Read after the change and before drawing, so only rasters made by the two frames below
        // are counted. The second frame must add none, whatever the step changed.
        const int64_t count = r.TextRasterCount();
        offscreen->Render();
        offscreen->Render();
        EXPECT_EQ(r.TextRasterCount(), count + s.newRasters);
    }
}

// The renderer keeps a label's picture by the label's id: a new label that
// the recycler places where a removed one lived, at the same version, gets
// a picture of its own text, not the removed one's.
TEST(SdlRendererTest, ALabelMadeWhereARemovedOneLivedIsRasterisedAfresh) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    SdlRenderer& r = offscreen->Renderer();
    Engine engine;
    MakeCamera();
    Transform* canvas = MakeCanvas();
    auto makeLabel = [&](const char* text) {
        auto* label = GameObject::Create("lbl", canvas)->AddComponent<Text>();
        label->transform->localPosition = {360, 640, 0};
        label->transform->size = {400, 60};
        label->SetText(text);
        return label;
    };
    Text* old = makeLabel("Gold 100");
    offscreen->Render();
    const void* oldAddress = old;
    const uint64_t oldVersion = old->Version();
    const ObjectId oldId = old->Id();
    Destroy(old->gameObject);
    engine.Frame(0.01f);

    // Made until one lands at the old address; the others are hidden.
    Text* fresh = nullptr;
    for (int i = 0; i < 64 && !fresh; ++i) {
        Text* label = makeLabel("Gold 999");
        if (static_cast<const void*>(label) == oldAddress) {
            fresh = label;
        } else {
            label->gameObject->SetActive(false);
        }
    }
    if (!fresh) GTEST_SKIP() << "this build's allocator never hands an address out again";
    ASSERT_EQ(fresh->Version(), oldVersion) << "the case a cache by address would get wrong";
    EXPECT_NE(fresh->Id(), oldId);

    const int64_t count = r.TextRasterCount();
    offscreen->Render();
    EXPECT_EQ(r.TextRasterCount(), count + 1) << "the new label's own text is drawn";
}

TEST(SdlRendererTest, KoreanLabelIsDrawnInsideItsRectangle) {
    testsupport::TempDir dir;
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    // LitPixels needs a dark background: the usual one sums to 51 + 102 + 153 = 306 and would
    // count as lit everywhere.
    MakeCamera()->backgroundColor = Color::Black();
    Transform* canvas = MakeCanvas();
    auto* label = GameObject::Create("lblStage", canvas)->AddComponent<Text>();
    label->transform->localPosition = {360, 900, 0};
    label->transform->size = {600, 120};
    label->SetFontSize(80);
    label->SetText("<color=#ffcc00>제 1막</color> <b>시작</b>");
    auto* wrapped = GameObject::Create("lblNote", canvas)->AddComponent<Text>();
    wrapped->transform->localPosition = {360, 500, 0};
    wrapped->transform->size = {300, 300};
    wrapped->SetWrap(true);
    wrapped->SetAlignment(Text::TextAlign::Left);
    wrapped->SetText("영웅을 끌어 같은 영웅 위에 놓으면 합쳐집니다\n<size=24><color=red>골드 1200</color></size>");

    const fs::path png = dir.Path() / "korean-label.png";
    std::string error;
    // Saving also draws the frame; the pixel checks below read that same frame without a Render of
    // their own.
    ASSERT_TRUE(offscreen->SaveScreenshot(png, error)) << error;
    Keep(png);

    // Some glyph pixels in the title's rectangle, none above or below it.
    auto lit = [&](int x0, int y0, int x1, int y1) { return LitPixels(*offscreen, x0, y0, x1, y1); };
    // The title's rectangle spans canvas y 840..960, and its top edge 960 is output row 320. The
    // rectangle ends at row 440, and the checks above and below it leave a small gap at each edge.
    const int titleTop = 1280 - 960;
    EXPECT_GT(lit(60, titleTop, 660, titleTop + 120), 500);
    EXPECT_EQ(lit(0, titleTop - 60, 720, titleTop - 1), 0);
    EXPECT_EQ(lit(0, titleTop + 130, 720, titleTop + 200), 0);
    // The title's first run is yellow.
    bool yellow = false;
    for (int y = titleTop; y < titleTop + 120 && !yellow; ++y) {
        for (int x = 60; x < 360 && !yellow; ++x) {
            const Pixel p = offscreen->PixelAt(x, y);
            // The tag's colour is (255,204,0). The limits also accept glyph edges blended with
            // black down to about 80 percent, (204,163,0), while the low blue rules out white and
            // grey text.
            yellow = p.r > 200 && p.g > 160 && p.b < 40;
        }
    }
    EXPECT_TRUE(yellow);
    // Wrapped text stays within its 300-unit column (x 210..510), starting at its left edge.
    EXPECT_GT(lit(210, 1280 - 650, 260, 1280 - 350), 0);
    // The checks on both sides stay 5 pixels away from the column, so a glyph edge that just
    // touches it does not fail them.
    EXPECT_EQ(lit(0, 1280 - 650, 205, 1280 - 350), 0);
    EXPECT_EQ(lit(515, 1280 - 650, 720, 1280 - 350), 0);
}

TEST(SdlRendererTest, AMissingFontFolderDrawsNoLabelButEverythingElse) {
    testsupport::TempDir empty;
    // The font folder is shared by all renderers in the process, so it is copied here and put back
    // at the end; otherwise later tests would draw no labels.
    const fs::path saved = Fonts::FontDir();
    std::string error;
    Fonts::SetFontDir(empty.Path());
    EXPECT_FALSE(Fonts::Check(error));
    EXPECT_NE(error.find("NanumGothic"), std::string::npos);
    {
        auto offscreen = MakeOffscreen();
        ASSERT_TRUE(offscreen);
        Engine engine;
        MakeCamera()->backgroundColor = Color::Black();
        Transform* canvas = MakeCanvas();
        MakeImage("box", canvas, {100, 100}, {50, 50}, Color(1, 1, 1));
        auto* label = GameObject::Create("lbl", canvas)->AddComponent<Text>();
        label->transform->localPosition = {360, 640, 0};
        label->SetText("Gold");
        offscreen->Render();
        offscreen->Render();
        // The failed attempt counts as one raster, and the second frame must not add another.
        EXPECT_EQ(offscreen->Renderer().TextRasterCount(), 1) << "a failed label is not retried every frame";
        EXPECT_TRUE(Near(offscreen->PixelAt(100, 1180), {255, 255, 255, 255}));
        EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), {0, 0, 0, 255}));

        // Pointing at the right folder again brings the label back.
        Fonts::SetFontDir(saved);
        // The text changes too, so the label needs a new raster and does not rest on the attempt
        // that failed.
        label->SetText("Gold 1");
        offscreen->Render();
        int lit = 0;
        // Row 640 runs through the middle of the label, where the strokes of its letters cross it.
        // One bright pixel is enough.
        for (int x = 300; x < 420; ++x) lit += offscreen->PixelAt(x, 640).r > 128 ? 1 : 0;
        EXPECT_GT(lit, 0);
    }
    Fonts::SetFontDir(saved);
    EXPECT_TRUE(Fonts::Check(error)) << error;
}

TEST(SdlRendererTest, ParticlesAreDrawnWhereTheyAre) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    Random::InitState(3);
    MakeCamera()->backgroundColor = Color::Black();
    auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->transform->localPosition = {1, 1, 0};
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    ps->startLifetime = 10.0f;
    ps->startColor = Color(1, 1, 1);
    // Emit works without Play, and no engine frame is run, so the five particles stay at the
    // emitter's (1, 1), which is output pixel (460, 540). At size 1 they reach about 50 pixels
    // from there, well short of (360, 640).
    ps->Emit(5);
    offscreen->Render();
    const Pixel centre = offscreen->PixelAt(460, 540);
    EXPECT_GT(centre.r, 200);
    EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), {0, 0, 0, 255}));
    ps->Clear();
    offscreen->Render();
    EXPECT_TRUE(Near(offscreen->PixelAt(460, 540), {0, 0, 0, 255}));
}

// Turned sprites are drawn from turned copies kept between frames; the copy
// must land where the turn puts it, carry the tint and transparency once,
// and follow the sprite as it keeps turning.
TEST(SdlRendererTest, TurnedSpritesLandWhereTheTurnPutsThemWithTheirTint) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera();
    const Color orange(1, 0.5f, 0);
    // 2 x 0.2 world units: 200 x 20 output pixels before turning.
    auto* bar = MakeSprite("bar", Sprite::Shape::Rect, {200, 20}, {0, 0, 0}, orange);
    const Pixel bg = Rgb(kBackground);
    const Pixel fill = Rgb(orange);
    // The colour for alpha applied once. Red goes from 51 halfway to 255, which is 153; applied
    // twice, in the kept copy and again when drawing it, it would only reach 102.
    const Pixel halfFill = Rgb(Color::Lerp(kBackground, orange, 0.5f));
    struct Step {
        const char* name;
        float degrees;
        float alpha;
        Pixel alongAxis;  // 80 pixels along the turned bar's length
        Pixel acrossAxis; // 80 pixels across it
    };
    // The order matters: the third step repeats the second so that a kept copy can be used, and
    // the fourth changes only the alpha. 405 degrees is 360 + 45 and must look like the step
    // before it.
    const Step steps[] = {
        {"flat", 0.0f, 1.0f, fill, bg},
        {"a quarter turn", 90.0f, 1.0f, fill, bg},
        {"drawn again from the kept copy", 90.0f, 1.0f, fill, bg},
        {"see-through keeps its alpha once", 90.0f, 0.5f, halfFill, bg},
        {"half a quarter turn", 45.0f, 1.0f, fill, bg},
        {"turned on past a full circle", 405.0f, 1.0f, fill, bg},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        bar->transform->localRotation = step.degrees;
        bar->color = Color(orange.r, orange.g, orange.b, step.alpha);
        offscreen->Render();
        // Counter-clockwise on screen: the bar's +x end goes up (smaller y).
        const float radians = step.degrees * 3.14159265f / 180.0f;
        // The first point lies on the bar's length, the second at a right angle to it; y is
        // subtracted because output rows go down. At 90 degrees they are (360, 560) and (280,
        // 640). 80 is less than the half length of 100 but more than the half width of 10.
        const int ax = 360 + static_cast<int>(std::lround(80.0f * std::cos(radians)));
        const int ay = 640 - static_cast<int>(std::lround(80.0f * std::sin(radians)));
        const int cx = 360 - static_cast<int>(std::lround(80.0f * std::sin(radians)));
        const int cy = 640 - static_cast<int>(std::lround(80.0f * std::cos(radians)));
        EXPECT_TRUE(Near(offscreen->PixelAt(ax, ay), step.alongAxis)) << "along";
        EXPECT_TRUE(Near(offscreen->PixelAt(cx, cy), step.acrossAxis)) << "across";
        EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), step.alongAxis)) << "centre";
    }
}

// The software renderer keeps tinted or stretched pictures that stay the same
// from frame to frame as ready copies; a copy must look like the direct draw,
// and a picture changed since must never be drawn from its old copy.
TEST(SdlRendererTest, KeptCopiesOfTintedAndStretchedPicturesLookLikeTheDirectDraw) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera();
    const Color red(1, 0, 0, 0.5f);
    auto* dot = MakeSprite("dot", Sprite::Shape::Circle, {100, 100}, {0, 0, 0}, red);
    // This frame makes the 100-pixel raster at scale 1 that the frames below stretch to 105
    // pixels.
    offscreen->Render();
    // Within the raster's reuse band: stretched from the 100-pixel circle.
    dot->transform->localScale = {1.05f, 1.05f, 1};
    const Pixel halfRed = Rgb(Color::Lerp(kBackground, Color(1, 0, 0), 0.5f));
    const Pixel bg = Rgb(kBackground);
    // Drawn directly, then baked, then from the copy.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        offscreen->Render();
        EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), halfRed)) << "centre";
        // Just inside the stretched edge (52.5 pixels) and just outside it.
        EXPECT_TRUE(Near(offscreen->PixelAt(360 + 49, 640), halfRed)) << "inside the edge";
        // 49 and 56 each keep about 3.5 pixels away from the edge at 52.5, so its smoothed pixels
        // are not probed.
        EXPECT_TRUE(Near(offscreen->PixelAt(360 + 56, 640), bg)) << "outside the edge";
    }
    // A new tint is a new picture, shown at once.
    dot->color = Color(0, 1, 0, 1);
    // Only one frame is drawn after the change, so a copy used for even one frame too long would
    // still show red here.
    offscreen->Render();
    EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), Rgb(Color(0, 1, 0))));
}

// A software renderer told the surface it draws into blends plain copies
// into it itself; what it draws must be SDL's picture to the byte: see-through,
// tinted, fading, turned and half-clipped sprites over each other.
TEST(SdlRendererTest, BlendingStraightIntoTheSurfaceDrawsSdlsPictureExactly) {
    std::string error;
    auto sdl = OffscreenRenderer::Create(error, OffscreenRenderer::Blending::Sdl);
    ASSERT_TRUE(sdl) << error;
    auto direct = OffscreenRenderer::Create(error, OffscreenRenderer::Blending::Direct);
    ASSERT_TRUE(direct) << error;
    Engine engine;
    MakeCamera();
    MakeSprite("under", Sprite::Shape::Rect, {300, 200}, {0, 0, 0}, Color(0.2f, 0.9f, 0.3f, 1.0f));
    auto* glass = MakeSprite("glass", Sprite::Shape::Circle, {180, 180}, {0.5f, 0.3f, 0}, Color(1, 1, 1, 0.6f));
    auto* tinted = MakeSprite("tinted", Sprite::Shape::Circle, {120, 120}, {-0.8f, -0.4f, 0}, Color(0.9f, 0.4f, 0.1f, 0.8f));
    auto* turned = MakeSprite("turned", Sprite::Shape::Rect, {160, 30}, {0.2f, -1.0f, 0}, Color(0.3f, 0.3f, 1.0f, 0.7f));
    // Stretched from its raster by a little more every frame.
    auto* popping = MakeSprite("popping", Sprite::Shape::Circle, {100, 100}, {1.2f, 1.5f, 0}, Color(0.8f, 0.2f, 0.9f, 0.75f));
    // A tint that holds, drawn from its baked copy after the first frames.
    MakeSprite("steady", Sprite::Shape::Circle, {110, 110}, {-1.5f, 0.8f, 0}, Color(0.5f, 0.8f, 1.0f, 0.9f));
    // Half off the left edge of the screen.
    MakeSprite("edge", Sprite::Shape::Circle, {150, 150}, {-3.6f, 2.0f, 0}, Color(1, 0.8f, 0.2f, 0.9f));
    // A hit spark: turned, growing and fading, over the others.
    auto* spark = MakeSprite("spark", Sprite::Shape::RoundedRect, {90, 60}, {0.9f, -0.6f, 0}, Color(1, 1, 1, 0.9f));
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        // A fade, a changing tint and a turn, so both the first draws and the
        // kept copies of later frames are compared.
        glass->color.a = 0.6f - 0.1f * static_cast<float>(frame);
        tinted->color.g = 0.4f + 0.1f * static_cast<float>(frame);
        turned->transform->localRotation = 30.0f * static_cast<float>(frame);
        popping->transform->localScale = {1.03f + 0.02f * static_cast<float>(frame), 1.03f + 0.02f * static_cast<float>(frame), 1};
        spark->transform->localRotation = 20.0f + 37.0f * static_cast<float>(frame);
        spark->transform->localScale = {1.04f + 0.03f * static_cast<float>(frame), 1.04f + 0.03f * static_cast<float>(frame), 1};
        spark->color.a = 0.9f - 0.15f * static_cast<float>(frame);
        sdl->Render();
        direct->Render();
        int differing = 0;
        for (int y = 0; y < OffscreenRenderer::Height; ++y) {
            for (int x = 0; x < OffscreenRenderer::Width; ++x) differing += sdl->PixelAt(x, y) == direct->PixelAt(x, y) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << "pixels that differ";
    }
}

// The renderer's own count of what a frame asked of SDL.
TEST(SdlRendererTest, CountsDrawCallsAndTextureSwitchesPerFrame) {
    struct Case {
        const char* name;
        std::vector<Sprite::Shape> shapes;  // in drawing order
        int64_t draws;                      // the background fill included
        int64_t switches;
    };
    // Every sprite is one draw, plus one for the background, which uses no texture. The first
    // texture of a frame counts as a switch: two squares share theirs and give 1, while square,
    // disc, square changes each time and gives 3.
    const Case cases[] = {
        {"nothing but the background", {}, 1, 0},
        {"one texture twice", {Sprite::Shape::Rect, Sprite::Shape::Rect}, 3, 1},
        {"alternating textures", {Sprite::Shape::Rect, Sprite::Shape::Circle, Sprite::Shape::Rect}, 4, 3},
    };
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        MakeCamera();
        float x = -2.0f;
        for (Sprite::Shape shape : c.shapes) {
            MakeSprite("s", shape, {100, 100}, {x, 0, 0}, Color(1, 0, 0));
            // The squares are one unit wide and stand 1.5 apart, so none of them overlap and all
            // are in view.
            x += 1.5f;
        }
        // The second frame must give the same numbers: the counters start again with each frame
        // instead of adding up.
        for (int frame = 0; frame < 2; ++frame) {
            offscreen->Render();
            EXPECT_EQ(offscreen->Renderer().DrawCallCount(), c.draws);
            EXPECT_EQ(offscreen->Renderer().TextureSwitchCount(), c.switches);
        }
    }
}

TEST(SdlRendererTest, WithoutCameraOrWorldTheFrameIsBlack) {
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    offscreen->Render();  // no engine at all
    EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), {0, 0, 0, 255}));
    Engine engine;
    // There is still no camera, so nothing sets a background colour. The canvas does not need one:
    // its positions map straight to output pixels.
    Transform* canvas = MakeCanvas();
    MakeImage("still drawn", canvas, {360, 640}, {100, 100}, Color(1, 1, 1));
    offscreen->Render();
    EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(offscreen->PixelAt(10, 10), {0, 0, 0, 255}));
}

TEST(SdlRendererTest, CaptureFailsCleanlyForAnUnwritablePath) {
    Engine engine;
    std::string error;
    // On Linux no folder can be created under /proc, even by root, so the write fails whoever runs
    // the test.
    EXPECT_FALSE(OffscreenRenderer::Capture("/proc/no-such-dir/shot.png", error));
    EXPECT_NE(error, "");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A button's picture shows its state: plain, held (pressed tint) or refused
// (disabled tint).
TEST(SdlRendererTest, ButtonsAreDrawnWithTheTintOfTheirState) {
    testsupport::TempDir dir;
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera()->backgroundColor = Color::Black();
    Transform* canvas = MakeCanvas();
    const Color white = Color::White();
    Image* plain = MakeImage("plain", canvas, {120, 640}, {100, 100}, white);
    Image* held = MakeImage("held", canvas, {360, 640}, {100, 100}, white);
    Image* refused = MakeImage("refused", canvas, {600, 640}, {100, 100}, white);
    plain->gameObject->AddComponent<Button>();
    auto* heldButton = held->gameObject->AddComponent<Button>();
    auto* refusedButton = refused->gameObject->AddComponent<Button>();
    refusedButton->interactable = false;
    PointerEventData press;
    // Pressed without a release, so the button is still held when the frame is drawn. The handler
    // is called directly, with no pointer input simulated.
    heldButton->OnPointerDown(press);

    const fs::path png = dir.Path() / "button-tints.png";
    std::string error;
    // The images are white, so a tint shows as its own colour. All three buttons are read from
    // this one frame.
    ASSERT_TRUE(offscreen->SaveScreenshot(png, error)) << error;
    Keep(png);
    EXPECT_TRUE(Near(offscreen->PixelAt(120, 640), Rgb(white)));
    EXPECT_TRUE(Near(offscreen->PixelAt(360, 640), Rgb(heldButton->pressedTint)));
    // Half transparent over black.
    const Color d = refusedButton->disabledTint;
    // Over black the blend is colour times alpha, as the background adds nothing: a channel of 0.8
    // at alpha 0.5 would give 0.4, or 102. The result is passed on as opaque.
    EXPECT_TRUE(Near(offscreen->PixelAt(600, 640), Rgb({d.r * d.a, d.g * d.a, d.b * d.a, 1.0f})));
}

// A line longer than its rectangle is drawn smaller, inside it.
TEST(SdlRendererTest, ALongLineShrinksIntoItsRectangle) {
    testsupport::TempDir dir;
    auto offscreen = MakeOffscreen();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera()->backgroundColor = Color::Black();
    Transform* canvas = MakeCanvas();
    auto* label = GameObject::Create("lblGold", canvas)->AddComponent<Text>();
    label->transform->localPosition = {360, 640, 0};
    label->transform->size = {160, 44};
    label->SetFontSize(32);
    label->SetText("2000000000");

    const fs::path png = dir.Path() / "long-line.png";
    std::string error;
    ASSERT_TRUE(offscreen->SaveScreenshot(png, error)) << error;
    Keep(png);
    // The rectangle covers x 280..440 and rows 618..662. The strip is higher than that, so a line
    // that sticks out sideways is found even if it also sits a little too high or low.
    auto lit = [&](int x0, int x1) { return LitPixels(*offscreen, x0, 600, x1, 680); };
    // Enough lit pixels to show that the number is really drawn; without this an empty label would
    // pass the two checks below.
    EXPECT_GT(lit(280, 440), 200);
    EXPECT_EQ(lit(0, 279), 0);
    EXPECT_EQ(lit(441, 720), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// SDL's software renderer draws batched geometry too (it splits it back into
// copies), so the batching is tested without a GPU.
std::unique_ptr<OffscreenRenderer> MakeBatched(int atlasPagePixels = 0) {
    std::string error;
    auto r = OffscreenRenderer::Create(error, {SdlRenderer::Drawing::Batched, atlasPagePixels});
    EXPECT_TRUE(r) << error;
    if (r) EXPECT_TRUE(r->Renderer().Batched());
    return r;
}

// Pages of 128 pixels hold one circle of 100 or 90 each, so a circle of 100
// and one of 90 come from two textures; drawn interleaved and overlapping,
// each must still cover the one drawn before it.
TEST(SdlRendererBatchTest, InterleavedPagesKeepThePaintersOrder) {
    struct Draw {
        float size;
        float x;  // world units; 100 pixels each
        Color color;
    };
    struct Case {
        const char* name;
        std::vector<Draw> draws;  // in drawing order
        int64_t calls;            // the background joins the first page's batch
        std::vector<std::pair<int, Pixel>> expected;  // output x on the middle row, colour
    };
    const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    const Case cases[] = {
        {"page 1, page 2, page 1",
         {{100, -0.6f, red}, {90, 0.0f, green}, {100, 0.6f, blue}},
         3,
         {{270, {255, 0, 0, 255}}, {330, {0, 255, 0, 255}}, {395, {0, 0, 255, 255}}, {450, {0, 0, 255, 255}}}},
        {"page 1 twice, then page 2",
         {{100, -0.6f, red}, {100, 0.0f, green}, {90, 0.6f, blue}},
         2,
         {{270, {255, 0, 0, 255}}, {330, {0, 255, 0, 255}}, {395, {0, 0, 255, 255}}}},
        {"one page, three draws in one call",
         {{100, -0.6f, red}, {100, 0.0f, green}, {100, 0.6f, blue}},
         1,
         {{270, {255, 0, 0, 255}}, {330, {0, 255, 0, 255}}, {395, {0, 0, 255, 255}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto offscreen = MakeBatched(128);
        ASSERT_TRUE(offscreen);
        Engine engine;
        MakeCamera();
        for (const Draw& d : c.draws) MakeSprite("dot", Sprite::Shape::Circle, {d.size, d.size}, {d.x, 0, 0}, d.color);
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            offscreen->Render();
            EXPECT_EQ(offscreen->Renderer().DrawCallCount(), c.calls);
            for (const auto& [x, colour] : c.expected) EXPECT_TRUE(Near(offscreen->PixelAt(x, 640), colour)) << "x " << x;
        }
    }
}

// Sprites, plain rectangles, a flipped sprite, a bar filled halfway and
// labels drawn from shared pages look as the unbatched renderer draws them.
TEST(SdlRendererBatchTest, BatchedFrameLooksLikeTheDirectOne) {
    auto batched = MakeBatched();
    auto direct = MakeOffscreen();
    ASSERT_TRUE(batched && direct);
    Engine engine;
    MakeCamera();
    MakeSprite("ground", Sprite::Shape::Rect, {500, 300}, {0, 1.5f, 0}, Color(0.2f, 0.6f, 0.3f));
    MakeSprite("ball", Sprite::Shape::Circle, {120, 120}, {-1.0f, 1.5f, 0}, Color(1, 0.8f, 0.1f, 0.8f));
    auto* flipped = MakeSprite("flipped", Sprite::Shape::RoundedRect, {140, 60}, {1.0f, 1.2f, 0}, Color(0.9f, 0.2f, 0.2f));
    flipped->flipX = true;
    Transform* canvas = MakeCanvas();
    MakeImage("panel", canvas, {360, 400}, {600, 200}, Color(0.1f, 0.1f, 0.3f, 0.9f));
    Image* bar = MakeImage("bar", canvas, {360, 360}, {400, 30}, Color(1, 0.3f, 0.3f));
    bar->sprite = Resources::ShapeSprite(Sprite::Shape::RoundedRect, {400, 30});
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    for (int i = 0; i < 3; ++i) {
        auto* label = GameObject::Create("lbl", canvas)->AddComponent<Text>();
        label->transform->localPosition = {360, 380.0f + 60.0f * static_cast<float>(i), 0};
        label->transform->size = {500, 50};
        label->SetText(i == 1 ? "골드 12345" : "Stage 60");
    }
    batched->Render();
    direct->Render();
    int differing = 0;
    int largest = 0;
    for (int y = 0; y < OffscreenRenderer::Height; ++y) {
        for (int x = 0; x < OffscreenRenderer::Width; ++x) {
            const Pixel a = batched->PixelAt(x, y);
            const Pixel b = direct->PixelAt(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            differing += d > 2;
            largest = std::max(largest, d);
        }
    }
    // Blended by SDL's blitter rather than the renderer's own, a pixel may be
    // a step or two off; nothing may be missing, moved or mirrored.
    EXPECT_EQ(differing, 0) << "largest difference " << largest;
    EXPECT_LT(batched->Renderer().DrawCallCount(), 4) << "one page";
}

// A label that changes every frame gives its old space back: the pages do
// not fill up with its past pictures, and the sprites on them stay.
TEST(SdlRendererBatchTest, ChangingLabelsReuseTheirSpaceOnThePage) {
    auto offscreen = MakeBatched(256);
    ASSERT_TRUE(offscreen);
    SdlRenderer& r = offscreen->Renderer();
    Engine engine;
    MakeCamera();
    MakeSprite("ball", Sprite::Shape::Circle, {60, 60}, {0, 3, 0}, Color(1, 1, 0));
    Transform* canvas = MakeCanvas();
    auto* gold = GameObject::Create("gold", canvas)->AddComponent<Text>();
    gold->transform->localPosition = {360, 640, 0};
    gold->transform->size = {300, 40};
    offscreen->Render();
    const int64_t sprites = r.SpriteRasterCount();
    for (int frame = 0; frame < 400; ++frame) {
        // Widths change as digits come and go.
        gold->SetText(std::to_string(frame * 37));
        offscreen->Render();
    }
    EXPECT_EQ(r.AtlasPageCount(), 1u);
    EXPECT_EQ(r.SpriteRasterCount(), sprites) << "the atlas never started over";
    EXPECT_GT(LitPixels(*offscreen, 210, 620, 510, 660), 20) << "the last value is drawn";
}

// After the device's textures are lost (a lost WebGL context, a reset GPU)
// the caches are dropped and the next frame makes everything again.
TEST(SdlRendererBatchTest, AFrameAfterTheCachesAreDroppedLooksTheSame) {
    auto offscreen = MakeBatched();
    ASSERT_TRUE(offscreen);
    Engine engine;
    MakeCamera();
    MakeSprite("ball", Sprite::Shape::Circle, {120, 120}, {-1.0f, 0, 0}, Color(1, 0.5f, 0));
    Transform* canvas = MakeCanvas();
    auto* label = GameObject::Create("lbl", canvas)->AddComponent<Text>();
    label->transform->localPosition = {360, 300, 0};
    label->transform->size = {400, 60};
    label->SetText("Stage 60");
    offscreen->Render();
    std::vector<Pixel> before;
    for (int y = 0; y < OffscreenRenderer::Height; ++y) {
        for (int x = 0; x < OffscreenRenderer::Width; ++x) before.push_back(offscreen->PixelAt(x, y));
    }
    const int64_t texts = offscreen->Renderer().TextRasterCount();
    offscreen->Renderer().ClearCaches();
    offscreen->Render();
    EXPECT_EQ(offscreen->Renderer().TextRasterCount(), texts + 1);
    int differing = 0;
    for (int y = 0; y < OffscreenRenderer::Height; ++y) {
        for (int x = 0; x < OffscreenRenderer::Width; ++x) {
            differing += offscreen->PixelAt(x, y) == before[static_cast<size_t>(y) * OffscreenRenderer::Width + x] ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
