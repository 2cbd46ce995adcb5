#pragma once

#include "engine/i18n/Language.h"

#include <optional>

namespace game {

// The player's language: Korean unless chosen otherwise, stored as "ko" or
// "en" under its own key, beside the sound switches. The engine's translator
// shows it; this is where the game keeps the choice.
class LanguageSetting {
public:
    static constexpr const char* Key_Language = "Key_Language";

    // At start: the stored choice, or `forced` (--lang) for this run
    // alone, which leaves the stored choice as it is. Also loads the
    // catalogues; one that cannot be read is logged and leaves Korean.
    static void Apply(std::optional<engine::Language> forced = std::nullopt);
    // The player's choice: shown at once on every label, and stored.
    static void Choose(engine::Language language);
    // The stored choice; Korean when there is none or it is not a language.
    static engine::Language Stored();
};

}  // namespace game
