#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// The C library's reading of a floating-point number with std::from_chars's
// rules: no leading blanks or '+', no "0x" prefix (only its 0 is read), the C
// locale, and the value untouched on failure. FromChars uses it where the
// standard library cannot parse floating point; it is built everywhere, so
// tests hold it against std::from_chars.
template <class T>
std::from_chars_result FloatFromCharsByStrtod(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') {
        return {first, std::errc::invalid_argument};
    }
    std::string text(first, last);
    const size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
        text.resize(digits + 1);
    }
    char* end = nullptr;
    errno = 0;
    T parsed{};
    if constexpr (std::is_same_v<T, float>) {
        parsed = std::strtof(text.c_str(), &end);
    } else if constexpr (std::is_same_v<T, double>) {
        parsed = std::strtod(text.c_str(), &end);
    } else {
        parsed = std::strtold(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

// std::from_chars, also for floating point where the standard library cannot
// (the browser build's libc++ parses only integers).
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        return FloatFromCharsByStrtod(first, last, value);
    } else {
        return std::from_chars(first, last, value);
    }
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
