#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the label fonts come from: NanumGothic.ttf (regular) and
// NanumGothicBold.ttf in one folder, by default the fonts-nanum folder.
// The app passes --font-dir here.
class Fonts {
public:
    static constexpr const char* DefaultDir = "/usr/share/fonts/truetype/nanum";
    static constexpr const char* RegularName = "NanumGothic.ttf";
    static constexpr const char* BoldName = "NanumGothicBold.ttf";

    static void SetFontDir(std::filesystem::path dir);
    static const std::filesystem::path& FontDir();
    static std::filesystem::path FontFile(bool bold);
    // False (with a reason) when a font file is missing.
    static bool Check(std::string& error);
    // Whether `dir` is a folder holding both fonts, each a font file we may
    // read; false with a one-line reason otherwise ("no such folder", what is
    // missing). A folder without them would give a game without a word on it.
    static bool CheckDir(const std::filesystem::path& dir, std::string& error);
};

}  // namespace engine
