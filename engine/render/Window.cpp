/*
 * Opens an SDL window with a renderer and feeds its events to the engine. Open brings up video,
 * window, SDL renderer and the drawing wrapper in that order, and Close takes them down in
 * reverse, also after a failed Open. At the start of a frame the event queue is drained through
 * Dispatch, which sends pointer positions through WindowToCanvas to the EventSystem, keys to
 * Input, and a quit request to a flag. OnRender hands the drawing to the wrapper.
 */
#include "engine/render/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>

namespace engine {

Window::Window() = default;

Window::Window(Options options) : _options(std::move(options)) {}

Window::~Window() { Close(); }

Window* Window::Current() { return Engine::HasCurrent() ? Engine::Current().FindSubsystem<Window>() : nullptr; }

bool Window::Open(std::string& error) {
    if (_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // From here on Close owes SDL a matching SDL_QuitSubSystem, even if no window follows.
    _videoStarted = true;
    // A desktop mouse drives the single pointer; touches arrive as the mouse too.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The hint must be set before the renderer is created to affect it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, _options.vsync ? "1" : "0");
#ifdef __EMSCRIPTEN__
    // A 2D renderer draws in order and never reads depth; without a depth
    // buffer the browser's WebGL canvas has a third less memory to clear
    // every frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif

    // With high DPI allowed, the drawable can have more pixels than the window has points: 540 x
    // 960 points at double density are 1080 x 1920 pixels.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                               _options.height, flags);
    if (!_window) {
        // The reason is copied before Close, whose own SDL calls could replace the last error.
        error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    _fullscreen = _options.fullscreen;
    // A quarter of the 720 x 1280 canvas on both axes, so the smallest window keeps its shape.
    SDL_SetWindowMinimumSize(_window, 180, 320);

    const Uint32 vsync = _options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Recorded before the software fallback can fill _sdl, which would make the two cases look
    // alike.
    _accelerated = _sdl != nullptr;
    if (!_sdl) {
        Log::Warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_sdl) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    _renderer = std::make_unique<SdlRenderer>(_sdl);
    // Nobody touches a phone while it plays, so the screen must not sleep.
    SDL_DisableScreenSaver();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_sdl, &info);
    // The name stays null if the query failed, since info starts zeroed.
    Log::Info("window open, renderer {}", info.name ? info.name : "?");
    return true;
}

// Can be called repeatedly or on a half-opened window: each handle is tested, then cleared. The
// wrapper goes first because it was built on _sdl.
void Window::Close() {
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    _sdl = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_videoStarted) {
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _videoStarted = false;
    }
}

void Window::ToggleFullscreen() {
    if (!_window) return;
    // The flag flips first to choose the mode, and flips back if SDL refuses, so IsFullscreen
    // keeps matching the window.
    _fullscreen = !_fullscreen;
    if (SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("cannot switch fullscreen: {}", SDL_GetError());
        _fullscreen = !_fullscreen;
    }
}

Vec2 Window::WindowToCanvas(Vec2 windowPoint) const {
    int w = 0;
    int h = 0;
    // Mouse events come in window points, so the letterbox is fitted to the window size, not to
    // the pixel size of the output. Without a window it is fitted to 0 x 0.
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return Letterbox::Fit(w, h).OutputToCanvas(windowPoint);
}

void Window::OnFrameBegin() {
    if (!_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Dispatch(event);
}

void Window::OnMouseButton(bool down, Vec2 windowPoint) {
    EventSystem* events = EventSystem::Current();
    if (!events) return;
    const Vec2 canvas = WindowToCanvas(windowPoint);
    if (down) {
        events->PointerDown(canvas);
    } else {
        events->PointerUp(canvas);
    }
}

void Window::OnMouseMove(Vec2 windowPoint) {
    if (EventSystem* events = EventSystem::Current()) events->PointerMove(WindowToCanvas(windowPoint));
}

void Window::Dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quitRequested = true;
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, or holding F11 would keep switching the mode back and forth.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                Input::PressKey(KeyCode::Escape);
            } else if (event.key.keysym.sym == SDLK_F11) {
                Input::PressKey(KeyCode::F11);
                ToggleFullscreen();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                OnMouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                              {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            OnMouseMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        default:
            break;
    }
}

void Window::OnRender() {
    if (!_renderer) return;
    _renderer->OnRender();
}

}  // namespace engine
