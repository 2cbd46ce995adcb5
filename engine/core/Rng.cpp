/*
 * Spreads a 32-bit seed over four words of state and steps them once per draw, so the same seed
 * and the same order of calls repeat the same numbers.
 */
#include "engine/core/Rng.h"

namespace engine {

namespace {

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Rng::Seed(uint32_t seed) {
    uint64_t state = seed;
    uint64_t a = SplitMix(state);
    uint64_t b = SplitMix(state);
    _s[0] = static_cast<uint32_t>(a);
    _s[1] = static_cast<uint32_t>(a >> 32);
    _s[2] = static_cast<uint32_t>(b);
    _s[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Rng::NextU32() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

int Rng::Range(int min, int max) {
    // An empty range returns before drawing, so it does not move the sequence on.
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // The high half of the product scales the draw to 0..span-1: with span 6, a draw of 0x80000000
    // gives 3.
    uint64_t draw = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw));
}

// 24 bits fit a float exactly, and dividing by the largest of them lets the result reach 1.
float Rng::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
