#pragma once

#include <fmt/args.h>
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A text to show, kept as its Korean message id and its arguments so that it
// can be formatted again in whichever language the player reads now:
// Message("제 {0}막", 14).Format() is "제 14막" in Korean and "Act 14" in
// English. The arguments are fmt positional ones ({0}, {1}), which a
// translation may reorder. A Message passed as an argument is translated
// too, when the whole is formatted (a hero's name inside a sentence).
// A Literal is shown as it is, in every language.
class Message {
public:
    Message() = default;
    template <class... Args>
    explicit Message(std::string_view id, Args&&... args) : _id(id) {
        _args.reserve(sizeof...(Args));
        (_args.push_back(Capture(std::forward<Args>(args))), ...);
    }
    static Message Literal(std::string_view text);

    const std::string& Id() const { return _id; }
    bool IsLiteral() const { return _literal; }
    // In the current language. A translation that does not format with these
    // arguments falls back to the Korean; a message without arguments is
    // shown as it is, braces and all.
    std::string Format() const;

private:
    using ArgStore = fmt::dynamic_format_arg_store<fmt::format_context>;
    using Pusher = std::function<void(ArgStore&)>;

    template <class A>
    static Pusher Capture(A&& arg) {
        using T = std::decay_t<A>;
        if constexpr (std::is_same_v<T, Message>) {
            return [m = std::forward<A>(arg)](ArgStore& store) { store.push_back(m.Format()); };
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return [s = std::string(std::string_view(arg))](ArgStore& store) { store.push_back(s); };
        } else {
            return [v = T(std::forward<A>(arg))](ArgStore& store) { store.push_back(v); };
        }
    }

    std::string _id;
    bool _literal = false;
    std::vector<Pusher> _args;
};

}  // namespace engine
