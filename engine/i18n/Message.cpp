#include "engine/i18n/Message.h"

#include "engine/core/Log.h"
#include "engine/i18n/Translator.h"

namespace engine {

Message Message::Literal(std::string_view text) {
    Message m(text);
    m._literal = true;
    return m;
}

std::string Message::Format() const {
    const std::string_view text = _literal ? std::string_view(_id) : Tr(_id);
    if (_args.empty()) return std::string(text);
    ArgStore store;
    for (const Pusher& push : _args) push(store);
    try {
        return fmt::vformat(text, store);
    } catch (const fmt::format_error& e) {
        Log::Warn("text '{}' does not format: {}", text, e.what());
    }
    if (text.data() != _id.data()) {
        try {
            return fmt::vformat(_id, store);
        } catch (const fmt::format_error&) {
        }
    }
    return _id;
}

}  // namespace engine
