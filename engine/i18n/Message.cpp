#include "engine/i18n/Message.h"

#include "engine/core/Log.h"
#include "engine/i18n/Translator.h"

#include <iterator>

namespace engine {

namespace {

using ArgStore = fmt::dynamic_format_arg_store<fmt::format_context>;

// The arguments of the message being formatted, kept from one message to
// the next: cleared, it keeps its room, and texts go in by reference, so
// formatting a message of numbers and texts takes nothing from the heap.
// A message with a message among its arguments formats that one first, and
// uses a list of its own.
ArgStore& SharedStore() {
    thread_local ArgStore store;
    return store;
}

}  // namespace

Message Message::Literal(std::string_view text) {
    Message m(text);
    m._literal = true;
    return m;
}

bool Message::SameArg(const Arg& a, const Arg& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, Nested>) return x == y || (x && y && *x == *y);
            else return SameBits(x, y);
        },
        a);
}

bool Message::operator==(const Message& other) const {
    if (_literal != other._literal || _id != other._id || _args.size() != other._args.size()) return false;
    for (size_t i = 0; i < _args.size(); ++i) {
        if (!SameArg(_args[i], other._args[i])) return false;
    }
    return true;
}

std::string Message::Format() const {
    std::string text;
    FormatTo(text);
    return text;
}

void Message::FormatTo(std::string& out) const {
    const std::string_view text = _literal ? std::string_view(_id) : Tr(_id);
    if (_args.empty()) {
        out.append(text);
        return;
    }
    bool nested = false;
    for (const Arg& a : _args) nested = nested || std::holds_alternative<Nested>(a);
    ArgStore own;
    ArgStore& store = nested ? own : SharedStore();
    store.clear();
    for (const Arg& a : _args) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Nested>) store.push_back(v ? v->Format() : std::string());
                else if constexpr (std::is_same_v<T, std::string>) store.push_back(std::cref(v));
                else store.push_back(v);
            },
            a);
    }
    const size_t start = out.size();
    try {
        fmt::vformat_to(std::back_inserter(out), text, store);
        return;
    } catch (const fmt::format_error& e) {
        out.resize(start);
        Log::Warn("text '{}' does not format: {}", text, e.what());
    }
    if (text.data() != _id.data()) {
        try {
            fmt::vformat_to(std::back_inserter(out), _id, store);
            return;
        } catch (const fmt::format_error&) {
            out.resize(start);
        }
    }
    out.append(_id);
}

}  // namespace engine
