#include "engine/render/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// SDL's dummy video driver gives a real window object with no display, so the
// window's own paths run headless.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Open, because SDL reads the driver name when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        if (!window.Open(error)) GTEST_SKIP() << "no dummy video driver: " << error;
        engine.AddSubsystem(&window);
        engine.AddSubsystem(&events);
    }
    void TearDown() override {
        // Both subsystems leave the engine before the window closes, in reverse order of adding.
        engine.RemoveSubsystem(&events);
        engine.RemoveSubsystem(&window);
        window.Close();
        unsetenv("SDL_VIDEODRIVER");
    }

    Engine engine;
    Window window{Window::Options{.allowInvisible = true}};
    EventSystem events;
};

TEST_F(WindowTest, OpensAtPortraitSizeAndDrawsFrames) {
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(Window::Current(), &window);
    EXPECT_EQ(Renderer::Current(), &window);
    engine.Frames(3);
    ASSERT_NE(window.Renderer(), nullptr);
    EXPECT_EQ(window.Renderer()->FramesDrawn(), 3);
    // 540 x 960 is the screen's own shape: no bars, three quarters scale.
    EXPECT_FLOAT_EQ(window.Renderer()->LastLetterbox().scale, 0.75f);
    EXPECT_FALSE(window.QuitRequested());
}

TEST_F(WindowTest, PointerArrivesInCanvasUnits) {
    // Window pixels are divided by the 0.75 scale: 270 / 0.75 = 360 and 480 / 0.75 = 640.
    window.OnMouseButton(true, {270, 480});
    engine.Frame(Engine::HeadlessFrameTime);
    EXPECT_TRUE(events.IsPointerDown());
    EXPECT_FLOAT_EQ(events.PointerPosition().x, 360.0f);
    EXPECT_FLOAT_EQ(events.PointerPosition().y, 640.0f);

    // Window y grows downwards and canvas y upwards, so the bottom row 960 becomes 0 and the top
    // row 0 becomes 1280.
    window.OnMouseMove({0, 960});
    engine.Frame(Engine::HeadlessFrameTime);
    EXPECT_FLOAT_EQ(events.PointerPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(events.PointerPosition().y, 0.0f);

    window.OnMouseButton(false, {540, 0});
    engine.Frame(Engine::HeadlessFrameTime);
    EXPECT_FALSE(events.IsPointerDown());
    EXPECT_FLOAT_EQ(events.PointerPosition().x, 720.0f);
    EXPECT_FLOAT_EQ(events.PointerPosition().y, 1280.0f);
}

// SDL's reset events: after a device reset the renderer is a new one that
// draws the next frame; after a reset of render targets it keeps drawing.
TEST_F(WindowTest, RenderResetEventsLeaveAWorkingRenderer) {
    struct Case {
        const char* name;
        Uint32 event;
        bool newRenderer;
    };
    const Case cases[] = {
        {"device reset", SDL_RENDER_DEVICE_RESET, true},
        {"targets reset", SDL_RENDER_TARGETS_RESET, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Frames(2);
        const int64_t drawn = window.Renderer()->FramesDrawn();
        SDL_Event reset{};
        reset.type = c.event;
        ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
        engine.Frames(1);
        ASSERT_NE(window.Renderer(), nullptr);
        // A new renderer has drawn only the frame after the event (it may
        // live where the old one did, so its address tells nothing).
        EXPECT_EQ(window.Renderer()->FramesDrawn(), c.newRenderer ? 1 : drawn + 1);
        EXPECT_FALSE(window.ContextLost());
    }
}

}  // namespace
}  // namespace engine
