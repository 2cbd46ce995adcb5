#pragma once

#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// A draw's colour and alpha modulation in bytes, as SDL applies them.
struct Tint {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    static uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
    static Tint Of(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
    bool IsWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    bool operator==(const Tint&) const = default;
};

}  // namespace engine
