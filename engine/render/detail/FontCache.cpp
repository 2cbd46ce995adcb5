#include "engine/render/detail/FontCache.h"

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"

#include <algorithm>

namespace engine {

FontCache::FontCache() : _dir(Fonts::FontDir()) {
    // TTF_Init counts its users; every cache holds one reference.
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) Log::Error("TTF_Init failed: {}", TTF_GetError());
}

FontCache::~FontCache() {
    Clear();
    if (_ttfReady) TTF_Quit();
}

void FontCache::Clear() {
    for (auto& [key, font] : _fonts) {
        if (font) TTF_CloseFont(font);
    }
    _fonts.clear();
}

TTF_Font* FontCache::Get(bool bold, int pixelSize) {
    if (!_ttfReady) return nullptr;
    // Fonts are only opened when a label is rasterised, so comparing the
    // folder itself costs nothing a frame notices.
    if (_dir != Fonts::FontDir()) {
        Clear();
        _dir = Fonts::FontDir();
        _warned[0] = _warned[1] = false;
    }
    pixelSize = std::clamp(pixelSize, MinSize, MaxSize);
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    const auto file = Fonts::FontFile(bold);
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font) {
        if (!_warned[bold ? 1 : 0]) {
            Log::Warn("cannot open font {}: {}", file.string(), TTF_GetError());
            _warned[bold ? 1 : 0] = true;
        }
        return nullptr;  // not cached: a later SetFontDir may fix it
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts.emplace(key, font);
    return font;
}

}  // namespace engine
