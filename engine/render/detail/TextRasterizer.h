#pragma once

#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

namespace engine {

class FontCache;

// Lays out a label's runs into lines (optionally wrapped) and draws them into
// one transparent ARGB surface: every run in its own colour, size and weight,
// lines aligned left, centred or right within the widest line.
// Only the renderer's own sources include this (it carries SDL).
class TextRasterizer {
public:
    explicit TextRasterizer(FontCache& fonts) : _fonts(fonts) {}

    // `pixelsPerUnit` converts the runs' font sizes (canvas units) to pixels;
    // `wrapWidth` is in pixels, 0 or less for no wrapping. Returns nullptr for
    // a label with nothing visible. The caller frees the surface.
    SDL_Surface* Rasterize(const std::vector<TextRun>& runs, float pixelsPerUnit, Text::TextAlign align,
                           float wrapWidth);

private:
    struct Piece {
        std::string text;
        const TextRun* run = nullptr;
        TTF_Font* font = nullptr;
        int width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int height = 0;
        int ascent = 0;
    };

    FontCache& _fonts;
};

}  // namespace engine
