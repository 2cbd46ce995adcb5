#pragma once

#include "engine/core/Color.h"
#include "engine/ui/TextRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Turns label markup into styled runs. Tags: <color=#rrggbb>, <color=#rrggbbaa>,
// <color=name>, <size=N>, <b>, each closed by its </...> and nestable. A tag
// that is unknown, malformed or closes nothing is kept as literal text.
// '\n' ends a line.
class RichText {
public:
    RichText() = delete;

    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, float baseSize, bool baseBold);
    // No markup: only the line breaks split the text.
    static std::vector<TextRun> Plain(std::string_view text, Color baseColor, float baseSize, bool baseBold);
    // The text a reader sees: tags removed, line breaks kept as '\n'.
    static std::string VisibleText(std::string_view text);
    // "#rrggbb", "#rrggbbaa" or a colour name (red, green, blue, yellow,
    // white, black, orange and a few more).
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
