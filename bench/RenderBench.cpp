// One late-battle frame drawn by the game's renderer, twice over:
// - render_frame: SDL's software renderer into the 720 x 1280 offscreen
//   surface (what --screenshot and a machine without a GPU draw with);
// - render_frame_gles: SDL's OpenGL ES 2 renderer, the one the browser
//   build draws with through WebGL, on a hidden 720 x 1280 window of SDL's
//   offscreen video driver (Mesa's EGL; its rasteriser runs on the CPU, so
//   the time is not a phone's, but the draw calls are exactly what a phone's
//   WebGL is asked for). A frame ends with one pixel read back, which waits
//   until the GPU has drawn it all.
// The load: the late battle of 128 enemies, topped up so it holds steady.
// The battle runs a frame between draws (outside the timing), so the drawing
// sees moving sprites and changing labels as a player's screen does.

#include "LateBattle.h"

#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int WarmUpFrames = 300;
// As in the battle benchmarks: projectiles that hit and enemies that die are
// replaced, so the wave stays on screen.
constexpr int TopUpEvery = 6;

// Draws the late battle with `draw` (one whole frame, finished) and reports
// what `renderer` asked of SDL per frame.
void Measure(benchmark::State& state, engine::SdlRenderer& renderer, const std::function<void()>& draw,
             const std::function<bool(const char*, std::string&)>& save) {
    std::string why;
    auto battle = bench::LateBattle::Create(bench::LateBattle::Sized(128), why);
    if (!battle) {
        state.SkipWithError(why.c_str());
        return;
    }
    // The first draws rasterise every sprite and label, and turned and baked
    // copies fill in over the first seconds; what is timed is a screen that
    // has been drawing for a while, as a player's has.
    int64_t frame = 0;
    const auto nextFrame = [&] {
        battle->Frame();
        if (++frame % TopUpEvery == 0) battle->TopUp();
    };
    for (int i = 0; i < WarmUpFrames; ++i) {
        nextFrame();
        draw();
    }
    // Hits push the crowd back up the road and off the top of the screen
    // over those seconds; the wave is put back where it stood, so the frames
    // timed draw it on screen, as a player sees it arrive.
    battle->ResetWave();
    nextFrame();
    int64_t onScreen = 0;
    int64_t draws = 0;
    int64_t switches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        nextFrame();
        onScreen += battle->EnemiesOnScreen();
        state.ResumeTiming();
        draw();
        // The renderer's own counts of what the frame asked of SDL.
        draws += renderer.DrawCallCount();
        switches += renderer.TextureSwitchCount();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(draws) / frames;
    state.counters["texture_switches"] = static_cast<double>(switches) / frames;
    state.counters["enemies_drawn"] = static_cast<double>(onScreen) / frames;
    // TOWNGUARD_BENCH_SHOT names a PNG to keep the last frame drawn in (the
    // GLES frame's name gets "-gles" before its extension).
    if (const char* shot = std::getenv("TOWNGUARD_BENCH_SHOT")) {
        if (!save(shot, why)) state.SkipWithError(("screenshot: " + why).c_str());
    }
    state.counters["enemies_left"] = battle->LivingEnemies();
    state.counters["missiles_in_flight"] = battle->MissilesInFlight();
}

void RenderFrame(benchmark::State& state) {
    std::string why;
    engine::OffscreenRenderer* renderer = engine::OffscreenRenderer::Shared(why);
    if (!renderer) {
        state.SkipWithError(("no software renderer: " + why).c_str());
        return;
    }
    Measure(state, renderer->Renderer(), [&] { renderer->Render(); },
            [&](const char* shot, std::string& error) { return renderer->SavePng(shot, error); });
}

// A hidden window of SDL's offscreen driver with an OpenGL ES 2 renderer.
struct GlesTarget {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    bool started = false;

    bool Open(std::string& why) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(why, "SDL video");
        started = true;
        window = SDL_CreateWindow("render_frame_gles", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!window) return Fail(why, "a window");
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl) return Fail(why, "an OpenGL ES 2 renderer");
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdl, &info) != 0 || std::string(info.name) != "opengles2") {
            return Fail(why, "the opengles2 renderer");
        }
        return true;
    }
    bool Fail(std::string& why, const char* what) {
        why = std::string("no ") + what + ": " + SDL_GetError();
        return false;
    }
    // Waits for the frame to be drawn: reading a pixel back does.
    void Finish() {
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    bool Save(const std::string& png, std::string& why) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return Fail(why, "surface");
        const bool ok = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
                        IMG_SavePNG(s, png.c_str()) == 0;
        SDL_FreeSurface(s);
        if (!ok) why = std::string("cannot write ") + png + ": " + SDL_GetError();
        return ok;
    }
    ~GlesTarget() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void RenderFrameGles(benchmark::State& state) {
    std::string why;
    GlesTarget target;
    if (!target.Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    {
        // TOWNGUARD_BENCH_UNBATCHED=1 draws a call per picture, as before
        // batching, for comparing the pictures and the figures of the two.
        const char* unbatched = std::getenv("TOWNGUARD_BENCH_UNBATCHED");
        const bool direct = unbatched && std::string(unbatched) == "1";
        engine::SdlRenderer renderer(target.sdl, nullptr,
                                     {direct ? engine::SdlRenderer::Drawing::Direct : engine::SdlRenderer::Drawing::Auto, 0});
        Measure(state, renderer,
                [&] {
                    renderer.DrawFrame();
                    target.Finish();
                },
                [&](const char* shot, std::string& error) {
                    std::string name = shot;
                    const auto dot = name.rfind('.');
                    name.insert(dot == std::string::npos ? name.size() : dot, "-gles");
                    return target.Save(name, error);
                });
    }
}

}  // namespace

BENCHMARK(RenderFrame)->Name("render_frame")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);
BENCHMARK(RenderFrameGles)->Name("render_frame_gles")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);
