// One late-battle frame drawn by SDL's software renderer into the 720 x 1280
// offscreen surface: its time, its draw calls and its texture switches. The
// battle runs a frame between draws (outside the timing), so the drawing
// sees moving sprites and changing labels as a player's screen does.

#include "LateBattle.h"

#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int WarmUpFrames = 300;
// As in the battle benchmarks: projectiles that hit and enemies that die are
// replaced, so the wave stays on screen.
constexpr int TopUpEvery = 6;

void RenderFrame(benchmark::State& state) {
    std::string why;
    auto battle = bench::LateBattle::Create(bench::LateBattle::Sized(128), why);
    if (!battle) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine::OffscreenRenderer* renderer = engine::OffscreenRenderer::Shared(why);
    if (!renderer) {
        state.SkipWithError(("no software renderer: " + why).c_str());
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
        renderer->Render();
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
        renderer->Render();
        // The renderer's own counts of what the frame asked of SDL. A turned
        // sprite counts as its own texture, as a GPU would draw it, though
        // the software renderer draws it from a turned copy.
        draws += renderer->Renderer().DrawCallCount();
        switches += renderer->Renderer().TextureSwitchCount();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(draws) / frames;
    state.counters["texture_switches"] = static_cast<double>(switches) / frames;
    state.counters["enemies_drawn"] = static_cast<double>(onScreen) / frames;
    // TOWNGUARD_BENCH_SHOT names a PNG to keep the last frame drawn in.
    if (const char* shot = std::getenv("TOWNGUARD_BENCH_SHOT")) {
        if (!renderer->SavePng(shot, why)) state.SkipWithError(("screenshot: " + why).c_str());
    }
    state.counters["enemies_left"] = battle->LivingEnemies();
    state.counters["missiles_in_flight"] = battle->MissilesInFlight();
}

}  // namespace

BENCHMARK(RenderFrame)->Name("render_frame")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);
