/*
 * A plain RGBA float value whose helpers return new colours and never clamp.
 */
#pragma once

#include <cstdint>

namespace engine {

// Linear 0..1 components; alpha 1 is opaque.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB with an optional alpha.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        // Each byte is masked out and scaled to 0..1: 0xFF8000 gives r 1, g 128/255 (about 0.502),
        // b 0. Bits above the low 24 are dropped, so alpha comes only from the second argument.
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        // Alpha is blended like the others, and t outside 0..1 extrapolates: from 0 to 1 at t 1.5
        // gives 1.5.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace engine
