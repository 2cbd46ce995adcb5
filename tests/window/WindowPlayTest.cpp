// The game in a real window on a real X server (Xvfb): the pointer and the
// keys come from the X server itself (the XTest extension), the picture is
// read back from the window, and the store tells what the clicks did.
//
// Each run plays one window size, under a window manager or on a bare X
// server: a drag that merges two cards, summons, the utility panel opened by a
// click and closed by Escape, F11 to full screen and back, a resize, and the
// wheel over the upgrade list. While the utility panel is open the battle is
// paused, so the window must show the same picture as the offscreen
// screenshot the game's script takes at that moment, at every size the window
// takes meanwhile.

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/OffscreenRenderer.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

// After everything else: Xlib's macros (None, Status, Bool) clash with them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Pixel = engine::OffscreenRenderer::Pixel;

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;
// How long the game may take to answer anything; generous, for a loaded
// machine. Nothing here measures speed.
constexpr auto Patience = std::chrono::seconds(60);

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool WaitFor(const std::function<bool()>& done, Clock::duration patience = Patience) {
    const auto end = Clock::now() + patience;
    while (Clock::now() < end) {
        if (done()) return true;
        Pause(20);
    }
    return done();
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts a program with extra environment, its output going to `output`.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& output, int keepFd = -1) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& x) {
            return x.substr(0, x.find('=')) == name;
        });
        if (!replaced && name != "WAYLAND_DISPLAY") environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // A test program that is killed takes its X server, window manager and
    // game with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

// Waits for the process; -1 when it had to be killed.
int Reap(pid_t pid) {
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An X server of our own, on a display number it picks itself.
class Xvfb {
public:
    Xvfb(const std::filesystem::path& dir, bool windowManager) {
        int fds[2];
        if (pipe(fds) != 0) {
            _why = "no pipe";
            return;
        }
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        _pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      fmt::format("{}x{}x24", ScreenWidth, ScreenHeight), "-nolisten", "tcp", "-noreset"},
                     {}, dir / "xvfb.log", fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 20000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            _why = "Xvfb did not start: " + ReadFile(dir / "xvfb.log");
            Stop();
            return;
        }
        _display = ":" + number;
        _x = XOpenDisplay(_display.c_str());
        int event = 0, error = 0, major = 0, minor = 0;
        if (!_x) {
            _why = "cannot connect to Xvfb on " + _display;
        } else if (!XTestQueryExtension(_x, &event, &error, &major, &minor)) {
            _why = "Xvfb has no XTest extension";
        } else if (windowManager) {
            StartWindowManager(dir);
        }
    }
    ~Xvfb() { Stop(); }

    bool Ok() const { return _why.empty(); }
    // Empty, or why the server runs without a window manager.
    const std::string& Failure() const { return _failure; }
    const std::string& Why() const { return _why; }
    const std::string& Name() const { return _display; }
    Display* X() const { return _x; }

private:
    // Full screen is the window manager's to grant, as on a desktop: a small
    // one (evilwm) runs on the server, and is ready once it names itself on
    // the root window.
    void StartWindowManager(const std::filesystem::path& dir) {
        // The server's own "fixed" font: no font packages needed.
        _wm = Spawn({"evilwm", "-bw", "0", "-fn", "fixed"}, {"DISPLAY=" + _display}, dir / "wm.log");
        const Atom check = XInternAtom(_x, "_NET_SUPPORTING_WM_CHECK", False);
        bool ended = false;
        const bool ready = WaitFor([&] {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* value = nullptr;
            const bool found = XGetWindowProperty(_x, DefaultRootWindow(_x), check, 0, 1, False, XA_WINDOW, &type,
                                                  &format, &items, &after, &value) == Success &&
                               items == 1;
            if (value) XFree(value);
            ended = waitpid(_wm, nullptr, WNOHANG) == _wm;
            return found || ended;
        });
        if (!ready || ended) {
            _wm = -1;
            _failure = "the window manager (evilwm, installed by scripts/install-deps) did not start: " +
                       ReadFile(dir / "wm.log");
        }
    }

    void Stop() {
        if (_wm > 0) {
            kill(_wm, SIGTERM);
            Reap(_wm);
        }
        _wm = -1;
        if (_x) XCloseDisplay(_x);
        _x = nullptr;
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            Reap(_pid);
        }
        _pid = -1;
    }

    pid_t _pid = -1;
    pid_t _wm = -1;
    std::string _failure;
    std::string _display;
    std::string _why;
    Display* _x = nullptr;
};

// The picture of a window, read back from the X server.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Where the 720 x 1280 screen sits in a window of this size: the largest
// 9:16 rectangle that fits, centred.
struct Box {
    double scale, left, top;
    static Box For(int w, int h) {
        const double s = std::min(w / 720.0, h / 1280.0);
        return {s, (w - 720.0 * s) / 2, (h - 1280.0 * s) / 2};
    }
    // A canvas point (y up) in window pixels (y down).
    double X(double canvasX) const { return left + canvasX * scale; }
    double Y(double canvasY) const { return top + (1280.0 - canvasY) * scale; }
};

int Difference(Pixel a, Pixel b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Compares a window capture with the offscreen frame in cells of 16 x 16
// canvas units (each side's average colour), so the two renderers' filtering
// of scaled sprites does not count; returns the largest cell difference.
// Outside the picture the window must be black.
struct Comparison {
    int cells = 0;
    int largest = 0;      // the largest difference of one cell's average colour
    int over = 0;         // cells more than CloseEnough apart
    double mean = 0;      // the mean difference over all cells
    int barPixels = 0;    // pixels outside the picture that are not black
};

// Text is drawn at the size it is shown, so its strokes differ a little from
// the 720 x 1280 frame's; everything else matches closely.
constexpr int CloseEnough = 24;

Comparison CompareWithFrame(const Capture& window, int frameWidth, const std::vector<Pixel>& frame) {
    Comparison result;
    const Box box = Box::For(window.width, window.height);
    constexpr int Cell = 16;
    long total = 0;
    for (int cy = 0; cy < 1280; cy += Cell) {
        for (int cx = 0; cx < 720; cx += Cell) {
            long sum[2][3] = {};
            long n[2] = {};
            for (int y = cy; y < cy + Cell; ++y) {
                for (int x = cx; x < cx + Cell; ++x) {
                    const Pixel p = frame[static_cast<size_t>(y) * frameWidth + x];
                    sum[0][0] += p.r, sum[0][1] += p.g, sum[0][2] += p.b, ++n[0];
                }
            }
            // The cell's window pixels, one pixel in from its edges.
            const int x0 = static_cast<int>(std::ceil(box.left + cx * box.scale)) + 1;
            const int x1 = static_cast<int>(std::floor(box.left + (cx + Cell) * box.scale)) - 1;
            const int y0 = static_cast<int>(std::ceil(box.top + cy * box.scale)) + 1;
            const int y1 = static_cast<int>(std::floor(box.top + (cy + Cell) * box.scale)) - 1;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const Pixel p = window.At(x, y);
                    sum[1][0] += p.r, sum[1][1] += p.g, sum[1][2] += p.b, ++n[1];
                }
            }
            if (n[1] == 0) continue;
            const Pixel a{static_cast<uint8_t>(sum[0][0] / n[0]), static_cast<uint8_t>(sum[0][1] / n[0]),
                          static_cast<uint8_t>(sum[0][2] / n[0]), 255};
            const Pixel b{static_cast<uint8_t>(sum[1][0] / n[1]), static_cast<uint8_t>(sum[1][1] / n[1]),
                          static_cast<uint8_t>(sum[1][2] / n[1]), 255};
            const int d = Difference(a, b);
            result.largest = std::max(result.largest, d);
            result.over += d > CloseEnough;
            total += d;
            ++result.cells;
        }
    }
    result.mean = result.cells ? static_cast<double>(total) / result.cells : 255.0;
    // The bars: every pixel more than one away from the picture is black.
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const bool inside = x >= box.left - 1 && x <= box.left + 720 * box.scale && y >= box.top - 1 &&
                                y <= box.top + 1280 * box.scale;
            if (!inside && Difference(window.At(x, y), Pixel{0, 0, 0, 255}) > 0) ++result.barPixels;
        }
    }
    return result;
}

// At most one cell in twenty off by more than CloseEnough, none by more than
// a third of the range, and a small mean.
bool Matches(const Comparison& c) {
    return c.cells > 0 && c.largest <= 80 && c.over * 20 <= c.cells && c.mean <= 6.0 && c.barPixels == 0;
}

struct Size {
    int width;
    int height;
};

// A window size, and whether a window manager runs on the server: without
// one nobody answers a full-screen request, and the game must size its window
// itself.
struct Setup {
    Size size;
    bool windowManager;
};

void PrintTo(const Setup& setup, std::ostream* os) {
    *os << setup.size.width << "x" << setup.size.height << (setup.windowManager ? "" : " on a bare X server");
}

class WindowPlayTest : public ::testing::TestWithParam<Setup> {
protected:
    void SetUp() override {
        // Where the buttons are, from the battle scene itself.
        {
            testsupport::GameHarness harness;
            harness.Step();
            for (auto [path, at] : {std::pair{"Bottom/btnSummon", &summonAt}, std::pair{"Bottom/btnUtil", &utilAt},
                                    std::pair{"Bottom/btnUpgrade", &upgradeAt},
                                    std::pair{"Popups/pnlUpgrade/scrollView/Viewport", &listAt}}) {
                engine::GameObject* button = harness.Find(path);
                ASSERT_NE(button, nullptr) << path;
                const engine::Vec3 p = button->transform.Position();
                *at = {p.x, p.y};
            }
            const engine::Vec2 view = harness.Find("Popups/pnlUpgrade/scrollView/Viewport")->transform.size;
            listSize = {view.x, view.y};
        }
        // A failed request (a window that just went away) is a failed check
        // here, not the end of the test program.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        server = std::make_unique<Xvfb>(dir.Path(), GetParam().windowManager);
        if (!server->Ok()) GTEST_SKIP() << "no X server for the window tests: " << server->Why();
        ASSERT_EQ(server->Failure(), "");
        x = server->X();
    }
    void TearDown() override {
        if (game > 0) {
            kill(game, SIGKILL);
            Reap(game);
        }
    }

    std::filesystem::path Data() const { return dir.Path() / "data"; }
    // What the game printed, and its log file, which has every line (the
    // terminal only warnings).
    std::filesystem::path GameOutput() const { return dir.Path() / "game.out"; }
    std::filesystem::path GameLog() const { return Data() / "townguard.log"; }
    std::string Said() const { return ReadFile(GameOutput()) + ReadFile(GameLog()); }

    // A board of two citizens far apart, the menus open, no tutorial.
    void PrepareStore() {
        std::string error;
        auto store = engine::PrefStore::Open(Data(), error);
        ASSERT_TRUE(store) << error;
        store->SetBool("Key_TutorialDone", true);
        store->SetInt("Key_TutorialIndex", 7);
        store->SetInt("Key_UnlockedIndex", 13);
        store->SetInt("Key_HeroCount", 2);
        for (int i = 0; i < 2; ++i) {
            store->SetInt(fmt::format("Key_MergingBladesFormat{}", i), 0);
            store->SetFloat(fmt::format("Key_MergingBladesPosXFormat{}", i), cardAt[i].x);
            store->SetFloat(fmt::format("Key_MergingBladesPosYFormat{}", i), cardAt[i].y);
        }
        ASSERT_TRUE(store->Commit());
    }

    void StartGame(const std::string& script) {
        const auto scriptFile = dir.Path() / "window.txt";
        std::ofstream(scriptFile) << script;
        // Under AddressSanitizer the X, GL and D-Bus libraries a window loads
        // keep memory to the end; the game's own leaks are checked headless.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
        game = Spawn({TOWNGUARD_BINARY, "--data-dir", Data().string(), "--seed", "5", "--script", scriptFile.string()},
                     {"DISPLAY=" + server->Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", asanOptions},
                     GameOutput());
    }

    // The game's top-level window, wherever the window manager put it.
    Window FindUnder(Window under, Atom pidAtom) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, under, &root, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(x, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                   &value) == Success && value) {
                if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == game) {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable) found = children[i];
                }
                XFree(value);
            }
            if (!found) found = FindUnder(children[i], pidAtom);
        }
        if (children) XFree(children);
        return found;
    }

    bool FindWindow() {
        const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
        return WaitFor([&] {
            window = FindUnder(DefaultRootWindow(x), pidAtom);
            return window != 0;
        });
    }

    Size WindowSize() {
        XWindowAttributes a;
        XGetWindowAttributes(x, window, &a);
        return {a.width, a.height};
    }

    // Asks for `size` until the window has it: a request sent while the
    // window manager is still taking the window over can be lost.
    bool ResizeAndWait(Size size) {
        auto asked = Clock::now() - std::chrono::seconds(1);
        return WaitFor([&] {
            const Size now = WindowSize();
            if (now.width == size.width && now.height == size.height) return true;
            if (Clock::now() - asked > std::chrono::milliseconds(500)) {
                Resize(size);
                asked = Clock::now();
            }
            return false;
        });
    }

    bool WaitForSize(Size size) {
        return WaitFor([&] {
            const Size now = WindowSize();
            return now.width == size.width && now.height == size.height;
        });
    }

    // A canvas point on the screen, through the letterbox of the window now.
    void MovePointer(engine::Vec2 canvas) {
        const Size size = WindowSize();
        const Box box = Box::For(size.width, size.height);
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(x, window, DefaultRootWindow(x), static_cast<int>(std::lround(box.X(canvas.x))),
                              static_cast<int>(std::lround(box.Y(canvas.y))), &rootX, &rootY, &child);
        XTestFakeMotionEvent(x, DefaultScreen(x), rootX, rootY, CurrentTime);
        XFlush(x);
    }

    void Click(engine::Vec2 canvas) {
        MovePointer(canvas);
        Pause(50);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XFlush(x);
        Pause(50);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
        Pause(100);
        ++clicks;
    }

    void Drag(engine::Vec2 from, engine::Vec2 to) {
        MovePointer(from);
        Pause(50);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XFlush(x);
        constexpr int Steps = 20;
        for (int i = 1; i <= Steps; ++i) {
            Pause(30);
            const float t = static_cast<float>(i) / Steps;
            MovePointer(from + (to - from) * t);
        }
        Pause(50);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
        ++drags;
    }

    void Key(KeySym key) {
        XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
        const KeyCode code = XKeysymToKeycode(x, key);
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XFlush(x);
        Pause(50);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
        XFlush(x);
        ++keys;
    }

    // The wheel turned by `notches` (negative: towards the player) over a canvas point.
    void Wheel(engine::Vec2 canvas, int notches) {
        MovePointer(canvas);
        Pause(50);
        for (int i = 0; i < std::abs(notches); ++i) {
            const unsigned button = notches < 0 ? 5 : 4;
            XTestFakeButtonEvent(x, button, True, CurrentTime);
            XTestFakeButtonEvent(x, button, False, CurrentTime);
            XFlush(x);
            Pause(30);
        }
        ++wheels;
    }

    // The mean colour difference of two captures of one size over a canvas
    // rectangle (centre and size), through the letterbox.
    static double RegionDifference(const Capture& a, const Capture& b, engine::Vec2 centre, engine::Vec2 size) {
        if (a.pixels.empty() || a.width != b.width || a.height != b.height) return -1.0;
        const Box box = Box::For(a.width, a.height);
        const int x0 = static_cast<int>(std::ceil(box.X(centre.x - size.x / 2)));
        const int x1 = static_cast<int>(std::floor(box.X(centre.x + size.x / 2)));
        const int y0 = static_cast<int>(std::ceil(box.Y(centre.y + size.y / 2)));
        const int y1 = static_cast<int>(std::floor(box.Y(centre.y - size.y / 2)));
        long total = 0, n = 0;
        for (int py = std::max(0, y0); py < std::min(a.height, y1); ++py) {
            for (int px = std::max(0, x0); px < std::min(a.width, x1); ++px) {
                total += Difference(a.At(px, py), b.At(px, py));
                ++n;
            }
        }
        return n ? static_cast<double>(total) / static_cast<double>(n) : -1.0;
    }

    // At the top left, so the whole window stays on the screen to be read.
    void Resize(Size size) {
        XMoveResizeWindow(x, window, 0, 0, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        XFlush(x);
    }

    Capture Grab() {
        XSync(x, False);
        const Size size = WindowSize();
        Capture c{size.width, size.height, {}};
        XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(size.width),
                                  static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
        if (!image) return {};
        c.pixels.reserve(static_cast<size_t>(size.width) * size.height);
        for (int py = 0; py < size.height; ++py) {
            for (int px = 0; px < size.width; ++px) {
                const unsigned long v = XGetPixel(image, px, py);
                c.pixels.push_back({static_cast<uint8_t>((v & image->red_mask) >> 16),
                                    static_cast<uint8_t>((v & image->green_mask) >> 8),
                                    static_cast<uint8_t>(v & image->blue_mask), 255});
            }
        }
        XDestroyImage(image);
        return c;
    }

    // The window shows the offscreen frame: captures until it does (a frame
    // or two may still be on its way after a resize).
    void ExpectWindowShows(const std::vector<Pixel>& frame, int frameWidth, const std::string& what) {
        Comparison c;
        Capture last;
        WaitFor([&] {
            last = Grab();
            if (last.pixels.empty()) return false;
            c = CompareWithFrame(last, frameWidth, frame);
            return Matches(c);
        }, std::chrono::seconds(20));
        const std::string figures = fmt::format("{} at {}x{}: {} cells, largest difference {}/255, mean {:.2f}, "
                                                "{} cells over {}, {} bar pixels not black",
                                                what, last.width, last.height, c.cells, c.largest, c.mean, c.over,
                                                CloseEnough, c.barPixels);
        EXPECT_TRUE(Matches(c)) << figures;
        EXPECT_GT(c.cells, 3000) << figures;
        ++framesCompared;
        largestDifference = std::max(largestDifference, c.largest);
        std::cout << "window test: " << figures << "\n";
    }

    bool LogSays(const std::string& text) {
        return WaitFor([&] { return ReadFile(GameLog()).find(text) != std::string::npos; });
    }

    const engine::Vec2 cardAt[2] = {{200, 560}, {520, 560}};
    engine::Vec2 summonAt{}, utilAt{}, upgradeAt{}, listAt{}, listSize{};

    testsupport::TempDir dir;
    std::unique_ptr<Xvfb> server;
    Display* x = nullptr;
    pid_t game = -1;
    Window window = 0;
    int clicks = 0, drags = 0, keys = 0, wheels = 0, framesCompared = 0, largestDifference = 0;
};

TEST_P(WindowPlayTest, PlaysThroughTheXServer) {
    const Size size = GetParam().size;
    PrepareStore();
    const auto open = dir.Path() / "open.png";
    const auto closed = dir.Path() / "closed.png";
    // The script is the game's own witness: it waits for what the X server's
    // input must have done, and takes the offscreen frame to compare with.
    StartGame(fmt::format("wait-active Popups/pnlUtil 36000  # the test clicks the utility button\n"
                          "wait 90                         # the panel settles; the battle is paused\n"
                          "screenshot {}\n"
                          "wait-inactive Popups/pnlUtil 36000  # the test presses Escape\n"
                          "screenshot {}\n",
                          open.string(), closed.string()));
    ASSERT_TRUE(FindWindow()) << Said();
    ASSERT_TRUE(LogSays("stage: 0, enemyCount")) << Said();
    ASSERT_TRUE(ResizeAndWait(size));
    Pause(300);

    // A drag of one citizen onto the other merges them.
    Drag(cardAt[0], cardAt[1]);
    EXPECT_TRUE(LogSays("merge success")) << Said();
    // Three summons from the full stock.
    for (int i = 0; i < 3; ++i) Click(summonAt);

    Click(utilAt);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(open); })) << Said();
    int frameWidth = 0, frameHeight = 0;
    std::vector<Pixel> frame;
    std::string error;
    ASSERT_TRUE(WaitFor([&] { return engine::OffscreenRenderer::ReadPng(open, frameWidth, frameHeight, frame, error); }))
        << error;
    ASSERT_EQ(frameWidth, 720);
    ASSERT_EQ(frameHeight, 1280);
    ExpectWindowShows(frame, frameWidth, "the open panel");

    // F11: full screen, letterboxed, the same picture; F11 again: back.
    Key(XK_F11);
    ASSERT_TRUE(WaitForSize({ScreenWidth, ScreenHeight})) << "F11 did not fill the screen";
    ExpectWindowShows(frame, frameWidth, "the open panel in full screen");
    Key(XK_F11);
    ASSERT_TRUE(WaitForSize(size)) << "F11 again did not restore the window";
    ExpectWindowShows(frame, frameWidth, "the open panel after full screen");

    // Another size while paused: still the same picture, letterboxed anew.
    const Size other{700, 1000};
    ASSERT_TRUE(ResizeAndWait(other));
    ExpectWindowShows(frame, frameWidth, "the open panel resized");
    ASSERT_TRUE(ResizeAndWait(size));

    Key(XK_Escape);
    const bool escapeClosed = WaitFor([&] { return std::filesystem::exists(closed); }, std::chrono::seconds(20));
    EXPECT_TRUE(escapeClosed) << "Escape did not close the panel\n" << Said();

    // The wheel over the upgrade list scrolls it. The panel pauses the
    // battle, so once it has settled only the list can change its part of
    // the window.
    Click(upgradeAt);
    ASSERT_TRUE(LogSays("unlocked: 13")) << Said();
    Capture still;
    ASSERT_TRUE(WaitFor([&] {
        const Capture first = Grab();
        Pause(300);
        still = Grab();
        return RegionDifference(first, still, listAt, listSize) == 0.0;
    })) << "the upgrade panel never held still";
    Wheel(listAt, -3);
    double moved = 0.0;
    EXPECT_TRUE(WaitFor([&] {
        moved = RegionDifference(still, Grab(), listAt, listSize);
        return moved > 2.0;
    }, std::chrono::seconds(20))) << "the wheel did not scroll the upgrade list (mean difference " << moved << ")";

    // Closing the window ends the game as a player's close does; every
    // change was saved as it happened.
    kill(game, SIGTERM);
    EXPECT_EQ(Reap(game), 0) << Said();
    game = -1;
    std::string storeError;
    auto store = engine::PrefStore::Open(Data(), storeError);
    ASSERT_TRUE(store) << storeError;
    EXPECT_EQ(store->GetInt("Key_HeroCount", -1), 1 + 3) << "one merged card and three summons";
    std::cout << "window test at " << size.width << "x" << size.height << ": " << clicks << " clicks, " << drags
              << " drag, " << keys << " keys and " << wheels << " turn of the wheel delivered by the X server; " << framesCompared
              << " frames compared with the offscreen render, largest cell difference " << largestDifference
              << "/255\n";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPlayTest,
                         ::testing::Values(Setup{{540, 960}, true}, Setup{{900, 640}, true},
                                           Setup{{540, 960}, false}),
                         [](const ::testing::TestParamInfo<Setup>& setup) {
                             return fmt::format("{}x{}{}", setup.param.size.width, setup.param.size.height,
                                                setup.param.windowManager ? "" : "_bare");
                         });

}  // namespace
