#pragma once

#include <cstdint>

namespace engine {

// A small, fast, seedable generator (xoshiro128**) whose draws are the same
// on every platform, so seeded runs repeat exactly.
class Rng {
public:
    explicit Rng(uint32_t seed = 0x5EED1234u) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    // [min, max) for integers; max <= min yields min.
    int Range(int min, int max);
    // [min, max] for floats.
    float Range(float min, float max);
    // [0, 1]
    float Value();

private:
    uint32_t _s[4];
};

}  // namespace engine
