/*
 * Caches turned copies of texture areas in render-target textures. Get reduces a draw to a key of
 * area, size, angle step and flip, then returns the stored copy or has Make draw one, stamping it
 * with the current frame number. EndFrame advances that number and sweeps out idle copies, while
 * Forget and Clear drop them by source or altogether. Stored copies leave through Destroy, which
 * tells the free hook first. The cache keeps ownership of what Get returns, so a result must not
 * be held across a later call that may drop copies, Get included.
 */
#include "engine/render/detail/TurnedTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {

// Clear calls the free hook and SDL, so the renderer and whatever the hook captures must outlive
// this object.
TurnedTextures::~TurnedTextures() { Clear(); }

void TurnedTextures::Destroy(SDL_Texture* copy) {
    if (_onFree) _onFree(copy);
    SDL_DestroyTexture(copy);
}

size_t TurnedTextures::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>{}(k.source);
    for (int v : {k.areaX, k.areaY, k.areaWidth, k.areaHeight, k.width, k.height, k.step, k.flip}) {
        h = h * 1000003u ^ std::hash<int>{}(v);
    }
    return h;
}

TurnedTextures::Turned TurnedTextures::Get(SDL_Texture* source, const SDL_Rect& area, float width, float height,
                                           double degrees, int flip) {
    const int tw = area.w;
    const int th = area.h;
    if (!source || tw <= 0 || th <= 0) return {};
    const int steps = static_cast<int>(std::lround(360.0 / StepDegrees));
    // With 3-degree steps a full turn has 120: 361 degrees rounds to step 120 and wraps to 0,
    // while -90 gives -30 and becomes 90 below.
    int step = static_cast<int>(std::lround(degrees / StepDegrees)) % steps;
    if (step < 0) step += steps;
    // A turn and an uneven stretch do not commute, so a copy turned at the
    // texture's size serves only draws that scale it evenly and by little
    // (sprites are rasterised at about the size they are shown); any other
    // draw gets a copy made at its own size.
    const float sx = width / static_cast<float>(tw);
    const float sy = height / static_cast<float>(th);
    // A 64x64 area drawn at 70x70 scales by about 1.09 both ways and shares the 64x64 copy. At
    // 70x60 the stretch is uneven and at 80x80 it is too large, so each gets a copy of its own
    // size.
    const bool even = std::abs(sx / sy - 1.0f) <= EvenScaleTolerance && sx >= 1.0f - SizeTolerance &&
                      sx <= 1.0f + SizeTolerance;
    const Key key{source, area.x, area.y, area.w, area.h, even ? tw : static_cast<int>(std::lround(width)),
                  even ? th : static_cast<int>(std::lround(height)), step, flip};
    if (key.width <= 0 || key.height <= 0) return {};
    if (auto it = _copies.find(key); it != _copies.end()) {
        it->second.lastUsed = _frame;
        return it->second.turned;
    }
    // A flood of sizes (a sprite tweened while it spins) must not hold
    // memory without bound.
    if (_copies.size() >= MaxCopies) Clear();
    const Turned made = Make(key);
    // A failed copy is not stored, so the next Get for the same key tries again.
    if (made.texture) _copies.emplace(key, Copy{made, _frame});
    return made;
}

TurnedTextures::Turned TurnedTextures::Make(const Key& key) {
    const double radians = static_cast<double>(key.step) * StepDegrees * std::numbers::pi / 180.0;
    Turned out;
    out.sourceWidth = key.width;
    out.sourceHeight = key.height;
    const double w = key.width;
    const double h = key.height;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    // The box around a turned rectangle: 100x50 at 30 degrees needs 112x94. The small subtraction
    // absorbs rounding error, which at 90 degrees could lift an exact 50 to 51.
    out.width = static_cast<int>(std::ceil(w * c + h * s - 1e-6));
    out.height = static_cast<int>(std::ceil(w * s + h * c - 1e-6));
    out.texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out.width, out.height);
    if (!out.texture) return {};

    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, out.texture) != 0) {
        SDL_DestroyTexture(out.texture);
        return {};
    }
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // The source's pixels go in unchanged (alpha included): tint and
    // blending are applied when the copy itself is drawn.
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // The source is shared with other draws, so its modulation and blend mode are saved here and
    // put back after the copy.
    SDL_GetTextureColorMod(key.source, &r, &g, &b);
    SDL_GetTextureAlphaMod(key.source, &a);
    SDL_GetTextureBlendMode(key.source, &blend);
    SDL_SetTextureColorMod(key.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(key.source, 255);
    SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
    // The null centre below makes SDL turn about the middle of dst, so centring dst makes the
    // result fill the box. For 100x50 at 90 degrees the box is 50x100 and dst starts at (-25, 25).
    const SDL_FRect dst{static_cast<float>((out.width - w) / 2.0), static_cast<float>((out.height - h) / 2.0),
                        static_cast<float>(w), static_cast<float>(h)};
    const SDL_Rect area{key.areaX, key.areaY, key.areaWidth, key.areaHeight};
    SDL_RenderCopyExF(_renderer, key.source, &area, &dst, static_cast<double>(key.step) * StepDegrees, nullptr,
                      static_cast<SDL_RendererFlip>(key.flip));
    SDL_SetTextureColorMod(key.source, r, g, b);
    SDL_SetTextureAlphaMod(key.source, a);
    SDL_SetTextureBlendMode(key.source, blend);
    if (_onMade) _onMade(out.texture);
    SDL_SetRenderTarget(_renderer, previous);
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    return out;
}

void TurnedTextures::EndFrame() {
    ++_frame;
    // Sweeping only every 60th frame lets a copy outlive MaxIdleFrames a little: last used at
    // frame 1, it is 119 frames old at 120 and stays, then goes at 180.
    if (_frame % 60 != 0) return;
    std::erase_if(_copies, [&](auto& entry) {
        if (_frame - entry.second.lastUsed <= MaxIdleFrames) return false;
        Destroy(entry.second.turned.texture);
        return true;
    });
}

void TurnedTextures::Forget(SDL_Texture* source) {
    std::erase_if(_copies, [&](auto& entry) {
        if (entry.first.source != source) return false;
        Destroy(entry.second.turned.texture);
        return true;
    });
}

void TurnedTextures::Clear() {
    for (auto& [key, copy] : _copies) Destroy(copy.turned.texture);
    _copies.clear();
}

}  // namespace engine
