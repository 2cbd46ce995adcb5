#pragma once

struct SDL_Window;

namespace engine::detail {

// What the windowing system knows about a window that SDL does not ask.
class NativeWindow {
public:
    // Whether a window manager will make the window fill the screen when SDL
    // asks it to. SDL's full screen on X is a request to the window manager:
    // on a bare X server nobody answers, yet SDL records the screen's size as
    // the window's and the game would draw for a window it does not have.
    // Outside X (Wayland, the browser) the answer is yes: SDL's full screen
    // is the platform's own.
    static bool ManagerGrantsFullscreen(SDL_Window* window);
};

}  // namespace engine::detail
