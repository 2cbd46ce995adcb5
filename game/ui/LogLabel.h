#pragma once

#include "engine/i18n/Message.h"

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

// Appends `message` to the log label with no separator, dropping the oldest
// messages beyond LogLabelLimit (the oldest one kept may lose its first
// whole characters). The messages stay messages, so the log follows the
// player's language like every other label.
void AppendToLogLabel(engine::Text& label, engine::Message message);
// A text of the system's own (an ad event), shown as it is in every language.
void AppendToLogLabel(engine::Text& label, std::string_view text);

}  // namespace game
