#include "engine/render/Fonts.h"

namespace engine {

namespace {

struct FontSettings {
    std::filesystem::path dir = Fonts::DefaultDir;
};

FontSettings& Settings() {
    static FontSettings s;
    return s;
}

}  // namespace

void Fonts::SetFontDir(std::filesystem::path dir) {
    Settings().dir = std::move(dir);
}

const std::filesystem::path& Fonts::FontDir() { return Settings().dir; }

std::filesystem::path Fonts::FontFile(bool bold) { return Settings().dir / (bold ? BoldName : RegularName); }

bool Fonts::Check(std::string& error) {
    for (bool bold : {false, true}) {
        std::error_code ec;
        const auto file = FontFile(bold);
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "font not found: " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace engine
