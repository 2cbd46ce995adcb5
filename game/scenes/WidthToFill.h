#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

// Shows a bar whose progress is written as its object's rectangle width
// (from EmptyWidth to FullWidth) as the fill of a fixed-size image, so the
// bar grows from its left end instead of from its middle. Created after the
// controller that resizes the bar, it reads the width the same frame.
class WidthToFill : public engine::Behaviour {
public:
    engine::Handle<engine::Image> Fill;
    float EmptyWidth = 0.0f;
    float FullWidth = 1.0f;

    void Start() override;
    void Update() override;
};

}  // namespace game
