#pragma once

#include "engine/core/Vec2.h"

#include <string>

namespace engine {

// A picture the renderers can draw: an SVG or PNG file, or a plain shape.
// `size` is the native size in screen units (an SVG's width and height).
struct Sprite {
    enum class Shape { File, Rect, Circle, RoundedRect };

    std::string name;
    std::string file;  // absolute path; empty for a shape
    Vec2 size{100.0f, 100.0f};
    Shape shape = Shape::File;
};

}  // namespace engine
