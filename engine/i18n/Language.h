#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The languages a player can choose. Korean is the game's own, and the
// default.
enum class Language { Korean, English };

// "ko" and "en", as on the command line, in the stored choice and in the
// page's lang attribute.
constexpr std::string_view LanguageCode(Language language) {
    return language == Language::English ? "en" : "ko";
}

constexpr std::optional<Language> LanguageFromCode(std::string_view code) {
    if (code == "ko") return Language::Korean;
    if (code == "en") return Language::English;
    return std::nullopt;
}

}  // namespace engine
