#include "engine/render/detail/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

namespace engine::detail {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(TOWNGUARD_HAVE_X11)

namespace {

// One window property of 32-bit items, or an empty list.
template <class Item>
std::vector<Item> Property(Display* display, ::Window window, Atom name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && actualType == type) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) items.push_back(static_cast<Item>(values[i]));
    }
    if (data) XFree(data);
    return items;
}

}  // namespace

bool NativeWindow::ManagerGrantsFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const ::Window root = DefaultRootWindow(display);
    // The manager names a window of its own on the root window and on that
    // window itself (so a name left behind by a manager that has gone counts
    // for nothing), and lists what it supports on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto named = Property<::Window>(display, root, check, XA_WINDOW);
    if (named.size() != 1) return false;
    // A stale name may point at a window that no longer exists.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const auto self = Property<::Window>(display, named[0], check, XA_WINDOW);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (self.size() != 1 || self[0] != named[0]) return false;
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    for (Atom supported : Property<Atom>(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM)) {
        if (supported == fullscreen) return true;
    }
    return false;
}

#else

bool NativeWindow::ManagerGrantsFullscreen(SDL_Window*) { return true; }

#endif

}  // namespace engine::detail
