#pragma once

namespace engine {

// Space a layout keeps free inside its rectangle, in canvas units.
struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

}  // namespace engine
