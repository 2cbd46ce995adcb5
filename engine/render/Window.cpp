#include "engine/render/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/detail/NativeWindow.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <cstdlib>
#include <string_view>

namespace engine {

Window::Window() = default;

Window::Window(Options options) : _options(std::move(options)) {}

Window::~Window() { Close(); }

Window* Window::Current() { return Engine::HasCurrent() ? Engine::Current().FindSubsystem<Window>() : nullptr; }

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool IsInvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace

bool Window::Open(std::string& error) {
    if (_window) return true;
    // Without a display SDL would settle on its offscreen driver and play on in
    // a window nobody sees; asking first also keeps the display libraries
    // from printing their own complaints.
    // (The browser is its own display.)
    const bool driverChosen = IsSet("SDL_VIDEODRIVER");
#ifndef __EMSCRIPTEN__
    if (!_options.allowInvisible && !driverChosen && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        error = NoDisplayMessage;
        return false;
    }
    // Only the display that is named is tried, so a dead one fails quietly
    // instead of another library's probe printing its own complaint.
    if (!driverChosen && IsSet("DISPLAY") != IsSet("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, IsSet("DISPLAY") ? "x11" : "wayland");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = _options.allowInvisible || driverChosen ? std::string("cannot start SDL video: ") + SDL_GetError()
                                                        : std::string(NoDisplayMessage);
        return false;
    }
    _videoStarted = true;
    if (const char* driver = SDL_GetCurrentVideoDriver(); !_options.allowInvisible && driver && IsInvisibleDriver(driver)) {
        error = NoDisplayMessage;
        Close();
        return false;
    }
    // A desktop mouse drives the single pointer; touches arrive as the mouse too.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, _options.vsync ? "1" : "0");
#ifdef __EMSCRIPTEN__
    // A 2D renderer draws in order and never reads depth; without a depth
    // buffer the browser's WebGL canvas has a third less memory to clear
    // every frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                               _options.height, flags);
    if (!_window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    _fullscreen = _options.fullscreen;
    SDL_SetWindowMinimumSize(_window, 180, 320);

    if (!MakeRenderer(error)) {
        Close();
        return false;
    }
    WatchContext();
    // Nobody touches a phone while it plays, so the screen must not sleep.
    SDL_DisableScreenSaver();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_sdl, &info);
    Log::Info("window open, renderer {}", info.name ? info.name : "?");
    return true;
}

void Window::WatchContext() {
#ifdef __EMSCRIPTEN__
    // The browser gives a lost WebGL context back only to a page that asks
    // for it by preventing the default (returning true); until then nothing
    // is drawn, and then the renderer is made again on the new context.
    emscripten_set_webglcontextlost_callback("#canvas", this, false, [](int, const void*, void* self) -> EM_BOOL {
        static_cast<Window*>(self)->_contextLost = true;
        Log::Warn("the WebGL context is lost; waiting for the browser to give it back");
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback("#canvas", this, false, [](int, const void*, void* self) -> EM_BOOL {
        static_cast<Window*>(self)->_contextLost = false;
        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        SDL_PushEvent(&reset);
        return EM_TRUE;
    });
#endif
}

bool Window::MakeRenderer(std::string& error) {
    const Uint32 vsync = _options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | vsync);
    _accelerated = _sdl != nullptr;
    if (!_sdl) {
        Log::Warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
#ifdef __EMSCRIPTEN__
        // The software renderer draws the window's surface, which is as many
        // pixels as the page has CSS pixels, while a high-density canvas has
        // two per CSS pixel each way: the game would fill only its top left
        // quarter. A window of plain density has a canvas of the surface's
        // size, which the page stretches over the whole screen.
        if (SDL_GetWindowFlags(_window) & SDL_WINDOW_ALLOW_HIGHDPI) {
            int w = 0;
            int h = 0;
            SDL_GetWindowSize(_window, &w, &h);
            SDL_DestroyWindow(_window);
            _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE);
            if (!_window) {
                error = std::string("cannot open the window: ") + SDL_GetError();
                return false;
            }
        }
#endif
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_sdl) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    _renderer = std::make_unique<SdlRenderer>(_sdl);
    return true;
}

void Window::RebuildRenderer() {
    if (!_window) return;
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    _sdl = nullptr;
#ifdef __EMSCRIPTEN__
    // Deleting the old WebGL context took every event handler off the
    // canvas, SDL's own for the pointer among them (and ours for the
    // context); a new window registers SDL's again.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    const Uint32 flags = SDL_GetWindowFlags(_window) & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_DestroyWindow(_window);
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) {
        Log::Warn("cannot open the window again: {}", SDL_GetError());
        return;
    }
#endif
    std::string error;
    if (!MakeRenderer(error)) {
        Log::Warn("cannot make the renderer again: {}", error);
        return;
    }
    WatchContext();
    Log::Info("renderer made again after its device was reset");
}

void Window::Close() {
#ifdef __EMSCRIPTEN__
    if (_window) {
        emscripten_set_webglcontextlost_callback("#canvas", nullptr, false, nullptr);
        emscripten_set_webglcontextrestored_callback("#canvas", nullptr, false, nullptr);
    }
#endif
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
    if (_fullscreen) {
        LeaveFullscreen();
    } else {
        EnterFullscreen();
    }
}

void Window::EnterFullscreen() {
    if (detail::NativeWindow::ManagerGrantsFullscreen(_window)) {
        if (SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::Warn("cannot switch fullscreen: {}", SDL_GetError());
            return;
        }
        _fullscreen = true;
        return;
    }
    // Nobody would grant it, so the window takes the screen's place and size
    // itself; the X server then tells SDL the size the window really has, as
    // it does for any resize.
    SDL_Rect screen{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) {
        Log::Warn("cannot switch fullscreen: {}", SDL_GetError());
        return;
    }
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
    SDL_SetWindowPosition(_window, screen.x, screen.y);
    SDL_SetWindowSize(_window, screen.w, screen.h);
    SDL_RaiseWindow(_window);
    _fullscreen = true;
    _sizedForFullscreen = true;
    Log::Info("full screen without a window manager: the window takes the screen's size, {}x{}", screen.w, screen.h);
}

void Window::LeaveFullscreen() {
    if (_sizedForFullscreen) {
        SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
        _sizedForFullscreen = false;
        _fullscreen = false;
        return;
    }
    if (SDL_SetWindowFullscreen(_window, 0) != 0) {
        Log::Warn("cannot leave fullscreen: {}", SDL_GetError());
        return;
    }
    _fullscreen = false;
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

void Window::OnMouseWheel(Vec2 windowPoint, Vec2 notches) {
    if (EventSystem* events = EventSystem::Current()) events->Scroll(WindowToCanvas(windowPoint), notches);
}

void Window::Dispatch(const SDL_Event& event) {
    // Textures that were render targets lost their pixels; with a device
    // reset, every texture and (in the browser) the renderer's own state.
    if (event.type == SDL_RENDER_TARGETS_RESET) {
        if (_renderer) _renderer->ClearCaches();
        return;
    }
    if (event.type == SDL_RENDER_DEVICE_RESET) {
        RebuildRenderer();
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            _quitRequested = true;
            break;
        case SDL_KEYDOWN:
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
        case SDL_MOUSEWHEEL:
            // Fractions of a notch (a touchpad's) move the list as far as
            // they go; the system's "natural scrolling" is already in them.
            OnMouseWheel({static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)},
                         {event.wheel.preciseX, event.wheel.preciseY});
            break;
        case SDL_MOUSEMOTION:
            OnMouseMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        default:
            break;
    }
}

void Window::OnRender() {
    if (!_renderer || _contextLost) return;
    _renderer->OnRender();
}

}  // namespace engine
