#pragma once

#include "engine/core/Event.h"
#include "engine/i18n/Language.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class MoCatalogue;

// The language the player reads, and the catalogues that turn the game's
// Korean texts into it. The Korean text itself is the message id (gettext
// style): with Korean chosen, or with no entry for a text, the text is shown
// as written. Diagnostic log lines and stored keys never come through here.
//
// Changing the language bumps Generation() and raises Changed(): a Text that
// was given a Message re-formats itself at its next read, so every label,
// toast and log label line follows at once, and anything else that keeps a
// translated string listens to Changed().
class Translator {
public:
    Translator() = delete;

    static Language Current();
    static void SetLanguage(Language language);
    // Counts the changes of language and of catalogue (0 at start).
    static uint64_t Generation();
    static Event<Language>& Changed();

    // The translation of `id` into the current language, or `id` itself.
    // The view stays valid until the catalogue is replaced (or as long as
    // `id`'s own storage when it comes back untranslated).
    static std::string_view Translate(std::string_view id);

    // The catalogue of `language`; Korean needs none.
    static void SetCatalogue(Language language, MoCatalogue catalogue);
    // Reads the catalogue of every language but Korean from `folder`
    // (en.mo). A catalogue that is missing or damaged leaves its language
    // showing the Korean, with the reason in `error`.
    static bool LoadCatalogues(const std::filesystem::path& folder, std::string& error);
    // Where the build puts the catalogues.
    static std::filesystem::path DefaultFolder();

    // Korean and no catalogues: the state at start, for tests.
    static void Reset();
};

// The translation call: the Korean text in, the player's language out. The
// catalogue extraction knows it by this name.
inline std::string_view Tr(std::string_view id) { return Translator::Translate(id); }

// Marks a Korean text for the catalogue where it is only stored (a table of
// names) and translated later, when it is shown.
constexpr const char* TrNoop(const char* id) { return id; }

}  // namespace engine
