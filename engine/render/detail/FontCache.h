#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <utility>

namespace engine {

// Opened label fonts, one per (bold, pixel size), so each size is rasterised
// by FreeType at the size it is shown. Follows Fonts::SetFontDir.
// Only the renderer's own sources include this (it carries SDL_ttf).
class FontCache {
public:
    static constexpr int MinSize = 1;
    static constexpr int MaxSize = 512;

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // nullptr (logged once per file) when the font cannot be opened.
    TTF_Font* Get(bool bold, int pixelSize);
    void Clear();
    int OpenCount() const { return static_cast<int>(_fonts.size()); }

private:
    std::map<std::pair<bool, int>, TTF_Font*> _fonts;
    std::filesystem::path _dir;  // the folder the open fonts came from
    bool _ttfReady = false;
    bool _warned[2] = {false, false};
};

}  // namespace engine
