#pragma once

#include <cstdint>

namespace engine {

// Frame timing, in the style the game code expects: read anywhere, written
// only by the engine's frame loop.
struct Time {
    static inline float deltaTime = 0.0f;          // this frame, scaled by timeScale
    static inline float unscaledDeltaTime = 0.0f;  // this frame, real
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;    // game time per physics step
    static inline float time = 0.0f;               // game time since start
    static inline double timeAsDouble = 0.0;
    static inline double unscaledTime = 0.0;
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        time = 0.0f;
        timeAsDouble = unscaledTime = 0.0;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
