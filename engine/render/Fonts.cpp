/*
 * Builds the paths of the regular and bold font files from one program-wide folder and checks that
 * they are usable. CheckDir examines a candidate folder, down to each file's first bytes, without
 * changing the setting, while Check only tests that the files in the current folder exist. Both
 * return false with the reason in `error`.
 */
#include "engine/render/Fonts.h"

#include <fmt/format.h>

#include <fstream>
#include <string_view>
#include <vector>

namespace engine {

namespace {

struct FontSettings {
    std::filesystem::path dir = Fonts::DefaultDir;
};

// Created on first use. FontDir returns a reference into this object, so a later SetFontDir
// changes what that reference shows.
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

bool Fonts::CheckDir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = std::filesystem::exists(dir, ec) ? "not a folder" : "no such folder";
        return false;
    }
    // Gathered instead of returned at once, so the message can name both files. A present but
    // unreadable or wrong file is reported ahead of a missing one.
    std::vector<std::string> missing;
    for (const char* name : {RegularName, BoldName}) {
        const auto file = dir / name;
        if (!std::filesystem::is_regular_file(file, ec)) {
            missing.push_back(name);
            continue;
        }
        // TrueType, OpenType or a collection, by the first four bytes.
        std::ifstream in(file, std::ios::binary);
        char tag[4] = {};
        // A file shorter than four bytes fails here too.
        if (!in.read(tag, sizeof tag)) {
            error = fmt::format("cannot read {}", file.string());
            return false;
        }
        const std::string_view head(tag, sizeof tag);
        // The explicit length matters: the first tag starts with a zero byte, so without it the
        // view would be empty.
        if (head != std::string_view("\0\1\0\0", 4) && head != "true" && head != "OTTO" && head != "ttcf") {
            error = fmt::format("{} is not a font file", file.string());
            return false;
        }
    }
    if (missing.size() == 2) {
        error = fmt::format("neither {} nor {} is in it", RegularName, BoldName);
        return false;
    }
    if (!missing.empty()) {
        error = fmt::format("{} is not in it", missing.front());
        return false;
    }
    return true;
}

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
