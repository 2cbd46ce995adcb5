#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"

namespace engine {

// Draws a sprite in the world at the object's position, rotation and scale.
// At scale 1 a sprite of native size (w, h) covers w/100 by h/100 world units.
// Lower sortingOrder is drawn first; within one order, larger z is further back.
class SpriteRenderer : public Behaviour {
public:
    static constexpr float PixelsPerUnit = 100.0f;

    const Sprite* sprite = nullptr;
    Color color = Color::White();  // tint and alpha
    int sortingOrder = 0;
    bool flipX = false;

    // The drawn size in world units, before the object's scale.
    Vec2 WorldSize() const;
};

}  // namespace engine
