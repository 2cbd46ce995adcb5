/*
 * Converts native pixel size to world units; without a sprite, returns a default Vec2.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

Vec2 SpriteRenderer::WorldSize() const {
    if (!sprite) return {};
    return sprite->size / PixelsPerUnit;
}

}  // namespace engine
