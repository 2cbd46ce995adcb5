#include "engine/core/Engine.h"

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
    assert(g_current == nullptr && "one engine at a time");
    g_current = this;
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    // Objects go first, while every subsystem they may call into still exists.
    _world.DestroyAll();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current);
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::AddSubsystem(Subsystem* subsystem) {
    if (std::find(_subsystems.begin(), _subsystems.end(), subsystem) == _subsystems.end()) {
        _subsystems.push_back(subsystem);
        _foundSubsystems.clear();
    }
}

void Engine::RemoveSubsystem(Subsystem* subsystem) {
    std::erase(_subsystems, subsystem);
    _foundSubsystems.clear();
}

void Engine::NotifySceneUnload() {
    for (Subsystem* s : _subsystems) s->OnSceneUnload();
}

void Engine::Frame(float unscaledDt) {
    unscaledDt = std::clamp(unscaledDt, 0.0f, MaxFrameTime);
    Time::unscaledDeltaTime = unscaledDt;
    Time::deltaTime = unscaledDt * Time::timeScale;
    Time::unscaledTime += unscaledDt;
    ++Time::frameCount;

    // Everything a scene load or last frame made has started before any
    // input reaches it: a press in the first frame of a scene must find its
    // controller set up (its board loaded), as on a real device.
    _world.RunStarts();

    // Platform input arrives here, so a press lands in this frame.
    for (Subsystem* s : _subsystems) s->OnFrameBegin();
    Input::BeginFrame();

    // Behaviours created by input handlers get their Start before the fixed
    // steps.
    _world.RunStarts();

    // The fixed clock runs in game time, so fast play steps physics twice as
    // often. Time::time stays at the frame's start during the steps.
    _fixedAccumulator += Time::deltaTime;
    const double step = Time::fixedDeltaTime;
    const double frameStart = Time::timeAsDouble;
    Time::inFixedTimeStep = true;
    const float savedDelta = Time::deltaTime;
    Time::deltaTime = Time::fixedDeltaTime;
    while (_fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        _world.RunFixedUpdates();
        for (Subsystem* s : _subsystems) s->OnFixedStep();
        ++_fixedSteps;
    }
    Time::deltaTime = savedDelta;
    Time::inFixedTimeStep = false;

    Time::timeAsDouble = frameStart + Time::deltaTime;
    Time::time = static_cast<float>(Time::timeAsDouble);

    _world.RunStarts();
    _world.RunUpdates();

    _world.Routines().Tick();
    _tweens.Update(Time::deltaTime);

    _world.AdvanceDelayedDestroys(Time::deltaTime);
    _world.RemoveDestroyed();
    SceneManager::ProcessPendingLoad();

    for (Subsystem* s : _subsystems) s->OnFrameEnd();
    for (Subsystem* s : _subsystems) s->OnRender();
}

void Engine::Frames(int count, float unscaledDt) {
    for (int i = 0; i < count; ++i) Frame(unscaledDt);
}

}  // namespace engine
