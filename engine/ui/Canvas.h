#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The screen-space surface every interface object lives on. Its units are the
// logical portrait screen (y up, origin lower left) whatever the window size;
// the root sits at the origin with scale 1, so a child's world position is its
// canvas position.
class Canvas : public Behaviour {
public:
    static constexpr float Width = 720.0f;
    static constexpr float Height = 1280.0f;

    Canvas();
    ~Canvas() override;

    // The first live, active and enabled canvas; nullptr when there is none.
    static Canvas* Main();
};

}  // namespace engine
