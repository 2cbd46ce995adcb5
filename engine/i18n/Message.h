#pragma once

#include <fmt/args.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A text to show, kept as its Korean message id and its arguments so that it
// can be formatted again in whichever language the player reads now:
// Message("제 {0}막", 14).Format() is "제 14막" in Korean and "Act 14" in
// English. The arguments are fmt positional ones ({0}, {1}), which a
// translation may reorder. A Message passed as an argument is translated
// too, when the whole is formatted (a hero's name inside a sentence).
// A Literal is shown as it is, in every language.
//
// The arguments are kept as values, not as closures, so that a label set
// every frame can tell it already shows this message (Is) and a label whose
// numbers change can be given the new ones in the room the old ones had
// (Assign): a counter in a running battle never goes to the heap.
class Message {
public:
    Message() = default;
    template <class... Args>
    explicit Message(std::string_view id, Args&&... args) : _id(id) {
        if constexpr (sizeof...(Args) > 0) {
            _args.reserve(sizeof...(Args));
            (_args.push_back(MakeArg(std::forward<Args>(args))), ...);
        }
    }
    static Message Literal(std::string_view text);

    const std::string& Id() const { return _id; }
    bool IsLiteral() const { return _literal; }
    // In the current language. A translation that does not format with these
    // arguments falls back to the Korean; a message without arguments is
    // shown as it is, braces and all.
    std::string Format() const;
    // The same, added to the end of `out`: a text formatted again into the
    // string that held it last time needs no new room.
    void FormatTo(std::string& out) const;

    // This message is Message(id, args...): the same id and arguments of
    // the same kind and value (floating-point ones bit for bit, so 0 and -0,
    // which show differently, differ).
    template <class... Args>
    bool Is(std::string_view id, const Args&... args) const {
        if (_literal || _id != id || _args.size() != sizeof...(Args)) return false;
        [[maybe_unused]] size_t i = 0;
        return (Same(_args[i++], args) && ...);
    }
    // Becomes Message(id, args...), keeping the room its id, its list of
    // arguments and its text arguments had.
    template <class... Args>
    void Assign(std::string_view id, Args&&... args) {
        _id.assign(id);
        _literal = false;
        _args.resize(sizeof...(Args));
        [[maybe_unused]] size_t i = 0;
        (Store(_args[i++], std::forward<Args>(args)), ...);
    }

    bool operator==(const Message& other) const;

private:
    // Integers of every width format alike, so they are kept at the widest;
    // bool, char, float and double each format their own way.
    using Nested = std::shared_ptr<const Message>;
    using Arg = std::variant<bool, char, long long, unsigned long long, float, double, std::string, Nested>;

    template <class A>
    static Arg MakeArg(A&& arg) {
        Arg a;
        Store(a, std::forward<A>(arg));
        return a;
    }

    template <class A>
    static void Store(Arg& slot, A&& arg) {
        using T = std::decay_t<A>;
        if constexpr (std::is_same_v<T, Message>) {
            slot = std::make_shared<const Message>(std::forward<A>(arg));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            const std::string_view text(arg);
            if (auto* s = std::get_if<std::string>(&slot)) s->assign(text);
            else slot = std::string(text);
        } else {
            slot = Widen(arg);
        }
    }

    template <class T>
    static auto Widen(const T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double>) {
            return v;
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return static_cast<long long>(v);
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<unsigned long long>(v);
        } else {
            static_assert(!sizeof(T), "a message argument is a number, a text or a message");
        }
    }

    template <class T>
    static bool Same(const Arg& slot, const T& v) {
        if constexpr (std::is_same_v<T, Message>) {
            const Nested* m = std::get_if<Nested>(&slot);
            return m && **m == v;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            const std::string* s = std::get_if<std::string>(&slot);
            return s && *s == std::string_view(v);
        } else {
            using W = decltype(Widen(v));
            const W* w = std::get_if<W>(&slot);
            return w && SameBits(*w, Widen(v));
        }
    }

    template <class T>
    static bool SameBits(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) return std::memcmp(&a, &b, sizeof(T)) == 0;
        else return a == b;
    }
    static bool SameArg(const Arg& a, const Arg& b);

    std::string _id;
    bool _literal = false;
    std::vector<Arg> _args;
};

}  // namespace engine
