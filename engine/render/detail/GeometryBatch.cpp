#include "engine/render/detail/GeometryBatch.h"

namespace engine {

void GeometryBatch::Add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint (&xy)[4],
                        const SDL_FPoint (&uv)[4], SDL_Color color) {
    if (!_vertices.empty() && (texture != _texture || blend != _blend)) Flush();
    _texture = texture;
    _blend = blend;
    const int first = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) _vertices.push_back(SDL_Vertex{xy[i], color, uv[i]});
    // Two triangles sharing the diagonal from top left to bottom right.
    for (const int corner : {0, 1, 2, 0, 2, 3}) _indices.push_back(first + corner);
}

void GeometryBatch::Flush() {
    if (_vertices.empty()) return;
    // Geometry is drawn with its texture's blend mode, and with the vertex
    // colours alone (the texture's colour and alpha modulation are not used).
    if (_texture) SDL_SetTextureBlendMode(_texture, _blend);
    SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    ++_calls;
    if (_texture != _lastSent) ++_switches;
    _lastSent = _texture;
    _vertices.clear();
    _indices.clear();
}

void GeometryBatch::ResetCounts() {
    _calls = 0;
    _switches = 0;
    _lastSent = nullptr;
}

}  // namespace engine
