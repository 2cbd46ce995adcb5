/*
 * Picks the language at start or on the player's choice and passes it to the translator; what
 * lasts between runs is one stored code, written by Choose and read back by Stored.
 */
#include "game/core/LanguageSetting.h"

#include "engine/core/Log.h"
#include "engine/i18n/Translator.h"
#include "engine/prefs/Prefs.h"

namespace game {

void LanguageSetting::Apply(std::optional<engine::Language> forced) {
    std::string error;
    // A failed load only warns, so a language is still set below.
    if (!engine::Translator::LoadCatalogues(engine::Translator::DefaultFolder(), error)) {
        engine::Log::Warn("no English texts: {}", error);
    }
    const engine::Language language = forced ? *forced : Stored();
    engine::Log::Info("language {}{}", engine::LanguageCode(language), forced ? " (for this run)" : "");
    engine::Translator::SetLanguage(language);
}

void LanguageSetting::Choose(engine::Language language) {
    engine::Prefs::SetString(Key_Language, engine::LanguageCode(language));
    engine::Translator::SetLanguage(language);
}

engine::Language LanguageSetting::Stored() {
    const std::string code = engine::Prefs::GetString(Key_Language, engine::LanguageCode(engine::Language::Korean));
    // A missing key already became Korean's code above; this fallback catches stored text that is
    // no language code.
    return engine::LanguageFromCode(code).value_or(engine::Language::Korean);
}

}  // namespace game
