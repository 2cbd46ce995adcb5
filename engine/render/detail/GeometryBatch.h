#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// Textured quads gathered for one SDL_RenderGeometry call. Draws that follow
// each other with the same texture and blend mode join the batch held; any
// other draw first sends it, so the picture is painted in exactly the order
// it was asked for. On a GPU each call is a draw call, and a frame drawn
// from a few atlas pages is a few dozen of them instead of one per sprite.
// Send (Flush) before the clip changes, before something is drawn past the
// batch, and before a texture it may hold is destroyed. Only the renderer's
// own sources include this (it carries SDL).
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : _renderer(renderer) {}
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;

    // A quad of `texture` with its corners at `xy` and texture coordinates
    // `uv` (0..1), both in the order top left, top right, bottom right,
    // bottom left, modulated by `color`.
    void Add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint (&xy)[4], const SDL_FPoint (&uv)[4],
             SDL_Color color);
    // Sends what is held as one call (nothing when empty).
    void Flush();

    // Calls sent, and calls whose texture differs from the call before,
    // since the last ResetCounts.
    int64_t Calls() const { return _calls; }
    int64_t TextureSwitches() const { return _switches; }
    void ResetCounts();

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    SDL_BlendMode _blend = SDL_BLENDMODE_BLEND;
    SDL_Texture* _lastSent = nullptr;
    // Kept between calls, so a frame does not allocate.
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    int64_t _calls = 0;
    int64_t _switches = 0;
};

}  // namespace engine
