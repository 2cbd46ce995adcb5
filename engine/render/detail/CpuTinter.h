#pragma once

#include "engine/render/detail/Tint.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Tinted and stretched draws for SDL's software renderer, done on the CPU.
// SDL's own blitter tints (colour or alpha modulation) and stretches
// pixel by pixel in general code, about ten times slower than its plain
// blended copy. Fading sparks, particles and popping coins change every
// frame, so they cannot be kept as baked copies; instead the tinted,
// resized pixels are written into a scratch texture of the drawn size, which
// is then copied plainly. The pixels of the textures it may be asked to
// draw are kept on the CPU (`Keep`). Only the renderer's own sources include
// this (it carries SDL).
class CpuTinter {
public:
    static constexpr int64_t MaxIdleFrames = 120;
    static constexpr int ScratchStep = 64;
    static constexpr int64_t MaxScratchPixels = 1 << 20;

    // A texture and the part of it that holds the prepared picture.
    struct Ready {
        SDL_Texture* texture = nullptr;
        SDL_Rect area{};
    };

    explicit CpuTinter(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~CpuTinter();
    CpuTinter(const CpuTinter&) = delete;
    CpuTinter& operator=(const CpuTinter&) = delete;

    // Keeps a copy of `pixels` (any format) as what `area` of `texture`
    // holds (an atlas page keeps many).
    void Keep(SDL_Texture* texture, const SDL_Rect& area, SDL_Surface* pixels);
    // Keeps the picture of the renderer's current target texture.
    void KeepTarget(SDL_Texture* target);
    void Forget(SDL_Texture* texture);
    bool Knows(SDL_Texture* texture) const { return _pixels.contains(texture); }

    // `area` of `texture` tinted and resized to (width x height), in part of a scratch
    // texture, valid until the next call of about that size; no texture when
    // its picture is not kept. The result carries the tint: draw its area
    // with the blend mode wanted and no modulation.
    Ready Prepare(SDL_Texture* texture, const SDL_Rect& area, int width, int height, Tint tint);

    // What Prepare makes of `area` of `texture` at (width x height), blended
    // with its top left at (x, y) into `out` (ARGB8888) within `clip`, as
    // SDL's software renderer blends the prepared copy (SDL_BLENDMODE_BLEND),
    // to the byte: in one pass, only where it shows, and four pixels at a
    // time where SDL goes pixel by pixel. False (and nothing drawn) when its
    // picture is not kept.
    bool BlendInto(SDL_Surface& out, const SDL_Rect& clip, SDL_Texture* texture, const SDL_Rect& area, int x, int y,
                   int width, int height, Tint tint);

    // Call once per frame.
    void EndFrame();
    void Clear();

private:
    struct Scratch {
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
    };

    SDL_Renderer* _renderer;
    std::unordered_map<SDL_Texture*, SDL_Surface*> _pixels;  // ARGB8888
    std::map<std::pair<int, int>, Scratch> _scratch;
    // Resampling taps, reused from draw to draw.
    std::vector<int> _x0, _x1, _y0, _y1;
    std::vector<uint32_t> _wx, _wy;
    std::vector<uint32_t> _row;  // a tinted row on its way to BlendInto's output
    std::vector<uint32_t> _column;  // a source row mixed down, on its way across
    std::vector<uint16_t> _lanes;   // the weights across, as HorizontalWeights lays them out

    int64_t _frame = 0;
};

}  // namespace engine
