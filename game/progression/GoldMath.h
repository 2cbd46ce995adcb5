#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Saturating arithmetic for 32-bit amounts (gold, levels, counters, prices,
// enemy rows): worked in 64 bits and held inside the 32-bit range, so no sum
// or difference can wrap a purse round to a debt or a level round to a
// negative. The one place the game saturates; everything else calls it.
class GoldMath {
public:
    GoldMath() = delete;

    static constexpr int Clamp(int64_t v) {
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        return static_cast<int>(v > hi ? hi : (v < lo ? lo : v));
    }
    static constexpr int Add(int a, int b) { return Clamp(static_cast<int64_t>(a) + b); }
    static constexpr int Sub(int a, int b) { return Clamp(static_cast<int64_t>(a) - b); }
    static constexpr int Mul(int a, int b) { return Clamp(static_cast<int64_t>(a) * b); }
    // Whether one more level still fits the stored 32-bit value.
    static constexpr bool CanRaise(int level) { return level < std::numeric_limits<int32_t>::max(); }
};

}  // namespace game
