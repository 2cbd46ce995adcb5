#include "engine/i18n/Translator.h"

#include "engine/i18n/MoCatalogue.h"

#include <fmt/format.h>

#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

struct State {
    Language current = Language::Korean;
    uint64_t generation = 0;
    std::optional<MoCatalogue> english;
    Event<Language> changed;
};

State& S() {
    static State s;
    return s;
}

// The page around the browser build follows the language too (its lang
// attribute and its own texts); see app/web/language.js.
void TellPage([[maybe_unused]] Language language) {
#ifdef __EMSCRIPTEN__
    const std::string code(LanguageCode(language));
    EM_ASM({ if (Module.townguardLanguage) Module.townguardLanguage(UTF8ToString($0)); }, code.c_str());
#endif
}

}  // namespace

Language Translator::Current() { return S().current; }

void Translator::SetLanguage(Language language) {
    State& s = S();
    const bool changed = language != s.current;
    s.current = language;
    // Told even when unchanged: the page learns the stored choice at start.
    TellPage(language);
    if (!changed) return;
    ++s.generation;
    s.changed.Invoke(language);
}

uint64_t Translator::Generation() { return S().generation; }

Event<Language>& Translator::Changed() { return S().changed; }

std::string_view Translator::Translate(std::string_view id) {
    const State& s = S();
    if (s.current != Language::English || !s.english) return id;
    const std::string* text = s.english->Find(id);
    return text ? std::string_view(*text) : id;
}

void Translator::SetCatalogue(Language language, MoCatalogue catalogue) {
    if (language != Language::English) return;
    State& s = S();
    s.english = std::move(catalogue);
    if (s.current == language) {
        ++s.generation;
        s.changed.Invoke(language);
    }
}

bool Translator::LoadCatalogues(const std::filesystem::path& folder, std::string& error) {
    auto english = MoCatalogue::Read(folder / fmt::format("{}.mo", LanguageCode(Language::English)), error);
    if (!english) return false;
    SetCatalogue(Language::English, std::move(*english));
    return true;
}

std::filesystem::path Translator::DefaultFolder() { return TOWNGUARD_LOCALE_DIR; }

void Translator::Reset() {
    State& s = S();
    s.current = Language::Korean;
    s.english.reset();
    ++s.generation;
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// The page's texts in the current language (app/web/language.js); the answer
// stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* TownguardTranslate(const char* id) {
    static std::string answer;
    const std::string_view text = id ? std::string_view(id) : std::string_view();
    answer = engine::Tr(text);
    return answer.c_str();
}
#endif
