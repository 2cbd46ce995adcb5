#pragma once

#include "engine/core/Color.h"

#include <string>

namespace engine {

// A stretch of a label drawn in one style.
struct TextRun {
    std::string text;
    Color color = Color::White();
    float fontSize = 32.0f;
    bool bold = false;
    bool lineBreak = false;  // a line ends after this run

    bool operator==(const TextRun&) const = default;
};

}  // namespace engine
