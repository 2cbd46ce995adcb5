#pragma once

#include <cstddef>
#include <string_view>

namespace engine {
class Text;
}

namespace game {

// The most text the screen's log label keeps, in bytes. Every message and ad
// event is appended to it for the whole session (auto play on a full board
// adds one a second), and the label is drawn again at each change, so only
// the newest part is kept.
inline constexpr size_t LogLabelLimit = 8192;

// Appends `text` to the log label with no separator, dropping the oldest
// whole characters beyond LogLabelLimit.
void AppendToLogLabel(engine::Text& label, std::string_view text);

}  // namespace game
