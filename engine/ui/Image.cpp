/*
 * Gives an image's rectangle the size of its sprite on request.
 */
#include "engine/ui/Image.h"

#include "engine/core/Sprite.h"
#include "engine/core/Transform.h"

namespace engine {

void Image::SetNativeSize() {
    if (sprite && transform) transform->size = sprite->size;
}

}  // namespace engine
