#pragma once

#include "engine/core/World.h"
#include "engine/core/TweenManager.h"

#include <typeinfo>
#include <vector>

namespace engine {

class Subsystem;

// The frame loop. Owns the world and the tweens; drives the registered
// subsystems at their places in the frame:
//   input → fixed steps (FixedUpdate, then physics) → Start → Update →
//   routines, tweens → removals, scene load → store commit → render.
class Engine {
public:
    // The frame time used by headless runs and tests, so every run repeats.
    static constexpr float HeadlessFrameTime = 1.0f / 60.0f;
    // A long stall (a debugger, a dragged window) must not replay seconds of
    // physics at once.
    static constexpr float MaxFrameTime = 0.25f;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Not owned; must outlive the engine or be removed first.
    void AddSubsystem(Subsystem* subsystem);
    void RemoveSubsystem(Subsystem* subsystem);
    template <class T>
    T* FindSubsystem() const {
        // Asked for every sound played: the answers are kept per type until
        // the list changes.
        const std::type_info* type = &typeid(T);
        for (const FoundSubsystem& found : _foundSubsystems) {
            if (found.type == type) return static_cast<T*>(found.subsystem);
        }
        T* answer = nullptr;
        for (Subsystem* s : _subsystems) {
            if (auto* t = dynamic_cast<T*>(s)) {
                answer = t;
                break;
            }
        }
        _foundSubsystems.push_back({type, answer});
        return answer;
    }

    // Runs one frame that took `unscaledDt` seconds of real time.
    void Frame(float unscaledDt);
    void Frames(int count, float unscaledDt = HeadlessFrameTime);
    // Fixed steps run so far, for tests and benchmarks.
    int64_t FixedStepCount() const { return _fixedSteps; }

    World& GetWorld() { return _world; }
    TweenManager& Tweens() { return _tweens; }

    // Called by SceneManager before it clears the world.
    void NotifySceneUnload();

private:
    World _world;
    TweenManager _tweens;
    std::vector<Subsystem*> _subsystems;
    struct FoundSubsystem {
        const std::type_info* type;
        void* subsystem;  // the T* FindSubsystem<T> answered, or nullptr
    };
    mutable std::vector<FoundSubsystem> _foundSubsystems;
    double _fixedAccumulator = 0.0;
    int64_t _fixedSteps = 0;
};

}  // namespace engine
