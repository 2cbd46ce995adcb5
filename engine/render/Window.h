#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlRenderer;

// The game's window: a resizable portrait window that shows the 720 x 1280
// screen letterboxed, turns mouse and keys into the engine's input, and draws
// and presents each frame. Register it with Engine::AddSubsystem after Open
// (before the EventSystem, so a click lands in the same frame); it is then
// also Renderer::Current().
class Window : public Renderer {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Townguard";
        bool fullscreen = false;
        bool vsync = true;
        // SDL's offscreen and dummy drivers open a window nobody can see; the
        // game refuses them (they serve headless runs), its tests do not.
        bool allowInvisible = false;
    };

    Window();
    explicit Window(Options options);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video and opens the window; false with a reason when there is
    // no display (the caller may run headless instead). The reason for a
    // missing display is NoDisplayMessage.
    bool Open(std::string& error);
    static constexpr const char* NoDisplayMessage =
        "no display to open the window on: run it in a desktop session (DISPLAY or WAYLAND_DISPLAY), "
        "or use --headless";
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // The registered window of the running engine, or nullptr.
    static Window* Current();

    // True once the player closed the window (or the system asked to quit).
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }
    void ToggleFullscreen();
    bool IsFullscreen() const { return _fullscreen; }
    // A window point (y down) in canvas units, through the current letterbox.
    Vec2 WindowToCanvas(Vec2 windowPoint) const;

    // The left mouse button and the mouse, in window points (y down): mapped
    // through the letterbox to the EventSystem. SDL events arrive here; a
    // script or a test may call them too.
    void OnMouseButton(bool down, Vec2 windowPoint);
    void OnMouseMove(Vec2 windowPoint);
    // The wheel turned by `notches` (y up: away from the player) over a window point.
    void OnMouseWheel(Vec2 windowPoint, Vec2 notches);

    // Pumps SDL events: pointer, Escape (back), F11 (fullscreen), quit.
    void OnFrameBegin() override;
    // Draws the frame and presents it.
    void OnRender() override;

    SdlRenderer* Renderer() { return _renderer.get(); }
    // False when only the software renderer could be had.
    bool IsAccelerated() const { return _accelerated; }
    // The device's textures are gone (SDL's render reset events; in the
    // browser, a WebGL context given back after it was lost): the renderer is
    // made again and draws everything afresh from the next frame.
    void RebuildRenderer();
    // The browser took the WebGL context away and has not given it back yet;
    // no frame is drawn meanwhile.
    bool ContextLost() const { return _contextLost; }

private:
    void Dispatch(const SDL_Event& event);
    void EnterFullscreen();
    void LeaveFullscreen();

    Options _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    bool MakeRenderer(std::string& error);
    // In the browser: hears of the WebGL context lost and given back.
    void WatchContext();
    bool _contextLost = false;
    bool _videoStarted = false;
    bool _quitRequested = false;
    bool _fullscreen = false;
    // Full screen made by sizing the window to the screen, where no window
    // manager grants it; the window's place and size before, to go back to.
    bool _sizedForFullscreen = false;
    struct {
        int x = 0, y = 0, width = 0, height = 0;
    } _windowed;
    bool _accelerated = false;
};

}  // namespace engine
