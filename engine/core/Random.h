#pragma once

#include "engine/core/Rng.h"

#include <cstdint>

namespace engine {

// The one shared generator the game draws from; seeded by --seed.
class Random {
public:
    static void InitState(uint32_t seed) { Generator().Seed(seed); }
    // Integers: [min, max). Floats: [min, max].
    static int Range(int min, int max) { return Generator().Range(min, max); }
    static float Range(float min, float max) { return Generator().Range(min, max); }
    static float Value() { return Generator().Value(); }
    static Rng& Generator() {
        static Rng rng;
        return rng;
    }
};

}  // namespace engine
