#include "game/ui/LogLabel.h"

#include "engine/ui/Text.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

void AppendToLogLabel(engine::Text& label, engine::Message message) {
    std::vector<engine::Message> messages(label.Messages().begin(), label.Messages().end());
    // A label that was given a plain text keeps it in front.
    if (messages.empty() && !label.GetText().empty()) messages.push_back(engine::Message::Literal(label.GetText()));
    messages.push_back(std::move(message));

    std::vector<std::string> shown;
    shown.reserve(messages.size());
    size_t total = 0;
    for (const engine::Message& m : messages) {
        shown.push_back(m.Format());
        total += shown.back().size();
    }
    size_t first = 0;
    while (total > LogLabelLimit && first + 1 < messages.size() && shown[first].size() <= total - LogLabelLimit) {
        total -= shown[first].size();
        ++first;
    }
    if (total > LogLabelLimit) {
        // The oldest message kept loses its front, and with it its translation
        // (a part of a sentence has none).
        const std::string& text = shown[first];
        size_t cut = std::min(text.size(), total - LogLabelLimit);
        // Never cut a Korean character in half: skip UTF-8 continuation bytes.
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) ++cut;
        messages[first] = engine::Message::Literal(std::string_view(text).substr(cut));
    }
    messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(first));
    label.SetMessages(std::move(messages));
}

void AppendToLogLabel(engine::Text& label, std::string_view text) {
    AppendToLogLabel(label, engine::Message::Literal(text));
}

}  // namespace game
