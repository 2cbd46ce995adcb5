/*
 * Turns a label's styled runs into one ARGB surface in three passes. The first breaks the runs
 * into lines of pieces, a piece being a stretch of text from one run; the second trims and
 * re-measures the pieces to fix the surface size; the third renders each piece through SDL_ttf and
 * blends it in on its line's baseline. Line heights and ascents are gathered in the first pass and
 * only read later, so the passes depend on this order. Pieces point back at the caller's runs for
 * their colour, so the runs must stay in place during the call.
 */
#include "engine/render/detail/TextRasterizer.h"

#include "engine/render/detail/FontCache.h"
#include "engine/render/detail/Tint.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A failed measurement counts as 0, so such text takes no room in the layout.
int TextWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Reads the byte count off the lead byte: 0xEA >> 4 is 0xe, so 3. A stray continuation byte counts
// as 1 and the result is capped at the bytes left, so a loop stepping by it moves on without
// passing the end. `i` must be below s.size().
size_t Utf8Length(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    return std::min(n, s.size() - i);
}

// Splits into words, each keeping the spaces after it, so a line may break
// after any space.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string current;
    bool inSpaces = false;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t';
        // A word ends where a non-space follows a space: "a  b c" gives "a  ", "b " and "c", and
        // leading spaces form a word of their own.
        if (!space && inSpaces) {
            words.push_back(std::move(current));
            current.clear();
        }
        inSpaces = space;
        current.push_back(c);
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}


// Non-premultiplied "over", so a label's transparent background never darkens
// the glyph edges of the run drawn on it.
void Composite(SDL_Surface* dst, SDL_Surface* src, int x0, int y0, float alpha) {
    if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
    for (int y = 0; y < src->h; ++y) {
        const int dy = y0 + y;
        // Clipping here and per column below keeps a glyph surface that reaches past the edge from
        // writing outside dst.
        if (dy < 0 || dy >= dst->h) continue;
        // Rows are stepped by pitch, in bytes, which may exceed width * 4. Both surfaces must be
        // ARGB8888, as alpha is read from the top byte.
        const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            const uint32_t s = srow[x];
            const float sa = static_cast<float>(s >> 24) / 255.0f * alpha;
            // Skipping clear pixels also keeps `oa` above zero for the division below.
            if (sa <= 0.0f) continue;
            const uint32_t d = drow[dx];
            const float da = static_cast<float>(d >> 24) / 255.0f;
            // Half-opaque on half-opaque gives 0.5 + 0.5 * 0.5 = 0.75, with the source making up
            // two thirds of the colour. On a clear pixel the source colour comes through
            // unchanged.
            const float oa = sa + da * (1.0f - sa);
            auto channel = [&](int shift) {
                const float sc = static_cast<float>((s >> shift) & 0xff);
                const float dc = static_cast<float>((d >> shift) & 0xff);
                const float oc = (sc * sa + dc * da * (1.0f - sa)) / oa;
                return static_cast<uint32_t>(std::lround(std::clamp(oc, 0.0f, 255.0f)));
            };
            drow[dx] = (static_cast<uint32_t>(std::lround(oa * 255.0f)) << 24) | (channel(16) << 16) |
                       (channel(8) << 8) | channel(0);
        }
    }
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
}

}  // namespace

SDL_Surface* TextRasterizer::Rasterize(const std::vector<TextRun>& runs, float pixelsPerUnit, Text::TextAlign align,
                                       float wrapWidth) {
    const bool wrap = wrapWidth > 0.0f;
    // Rounded down to whole pixels, but at least 1: 200.7 becomes 200 and 0.4 becomes 1.
    const int maxWidth = wrap ? std::max(1, static_cast<int>(std::floor(wrapWidth))) : 0;

    std::vector<Line> lines(1);
    // Words of one run that land on the same line join into one piece, so they are later measured
    // and drawn as one string. The width summed here adds up separately measured words and serves
    // only to decide the breaks.
    auto addText = [&](Line& line, const TextRun& run, TTF_Font* font, std::string text, int width) {
        if (!line.pieces.empty() && line.pieces.back().run == &run) {
            line.pieces.back().text += text;
        } else {
            line.pieces.push_back(Piece{std::move(text), &run, font, 0});
        }
        line.width += width;
    };
    auto touch = [](Line& line, TTF_Font* font) {
        line.height = std::max(line.height, TTF_FontLineSkip(font));
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
    };

    for (const TextRun& run : runs) {
        const int px = static_cast<int>(std::lround(run.fontSize * pixelsPerUnit));
        TTF_Font* font = _fonts.Get(run.bold, px);
        if (!font) continue;
        // Done before the text is looked at, so a run with empty text still gives its line a
        // height.
        touch(lines.back(), font);
        if (!run.text.empty()) {
            if (!wrap) {
                addText(lines.back(), run, font, run.text, TextWidth(font, run.text));
            } else {
                for (std::string& word : Words(run.text)) {
                    const int full = TextWidth(font, word);
                    // Fit is judged without the trailing spaces, but the line advances by the full
                    // width. With a limit of 100 and 60 used, a word 40 wide bare and 45 full
                    // still fits and leaves the width at 105.
                    const int bare = TextWidth(font, TrimRight(word));
                    Line* line = &lines.back();
                    if (!line->pieces.empty() && line->width + bare > maxWidth) {
                        lines.emplace_back();
                        // emplace_back may move the vector's storage, so the pointer is taken
                        // again after each new line.
                        line = &lines.back();
                        touch(*line, font);
                        // Spaces that caused the break are not carried over.
                        if (TrimRight(word).empty()) continue;
                    }
                    // On a line that already has pieces the check above has proved the fit, so
                    // only a word too wide for an empty line falls through.
                    if (bare <= maxWidth - line->width || !line->pieces.empty()) {
                        addText(*line, run, font, std::move(word), full);
                        continue;
                    }
                    // A word wider than the whole line breaks between characters.
                    std::string chunk;
                    for (size_t i = 0; i < word.size();) {
                        const size_t n = Utf8Length(word, i);
                        std::string next = chunk + word.substr(i, n);
                        // With 10-pixel characters and a limit of 25, "abcde" becomes "ab", "cd"
                        // and "e". A chunk takes at least one character, so one wider than the
                        // limit gets a line to itself.
                        if (!chunk.empty() && TextWidth(font, TrimRight(next)) > maxWidth) {
                            addText(*line, run, font, chunk, TextWidth(font, chunk));
                            lines.emplace_back();
                            line = &lines.back();
                            touch(*line, font);
                            chunk = word.substr(i, n);
                        } else {
                            chunk = std::move(next);
                        }
                        i += n;
                    }
                    // The rest stays on the open line, where the next word or run can follow it.
                    if (!chunk.empty()) addText(*line, run, font, chunk, TextWidth(font, chunk));
                }
            }
        }
        if (run.lineBreak) lines.emplace_back();
    }
    // Height 0 means no font touched the line, as after a break on the last run. An empty line
    // touched by a blank run keeps its place.
    if (lines.size() > 1 && lines.back().pieces.empty() && lines.back().height == 0) lines.pop_back();

    // Exact widths now that pieces are joined (kerning across words).
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    bool anyGlyph = false;
    for (Line& line : lines) {
        // Trailing spaces would shift centred and right-aligned lines, so a wrapped line loses
        // those of its last piece.
        if (wrap && !line.pieces.empty()) line.pieces.back().text = TrimRight(line.pieces.back().text);
        line.width = 0;
        for (Piece& piece : line.pieces) {
            piece.width = TextWidth(piece.font, piece.text);
            line.width += piece.width;
            if (!TrimRight(piece.text).empty()) anyGlyph = true;
        }
        surfaceWidth = std::max(surfaceWidth, line.width);
        surfaceHeight += line.height;
    }
    if (!anyGlyph || surfaceWidth <= 0 || surfaceHeight <= 0) return nullptr;

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, surfaceWidth, surfaceHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);

    int y = 0;
    for (const Line& line : lines) {
        // In a surface 200 wide, a line of 150 starts at 50 when right-aligned and at 25 when
        // centred.
        int x = align == Text::TextAlign::Left     ? 0
                : align == Text::TextAlign::Right  ? surfaceWidth - line.width
                                                   : (surfaceWidth - line.width) / 2;
        for (const Piece& piece : line.pieces) {
            if (!TrimRight(piece.text).empty()) {
                const Color& c = piece.run->color;
                // Rendered opaque, because the run's own alpha is applied in Composite and would
                // otherwise count twice.
                SDL_Color fg{Tint::Byte(c.r), Tint::Byte(c.g), Tint::Byte(c.b), 255};
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), fg);
                if (glyphs) {
                    SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                            ? glyphs
                                            : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                    if (argb) {
                        // Runs of different sizes share the line's baseline.
                        Composite(out, argb, x, y + line.ascent - TTF_FontAscent(piece.font),
                                  std::clamp(c.a, 0.0f, 1.0f));
                        // Without a conversion both names hold the same surface, which must be
                        // freed only once.
                        if (argb != glyphs) SDL_FreeSurface(argb);
                    }
                    SDL_FreeSurface(glyphs);
                }
            }
            // Advances even when the piece was blank or failed to render, so later pieces keep
            // their place.
            x += piece.width;
        }
        y += line.height;
    }
    return out;
}

}  // namespace engine
