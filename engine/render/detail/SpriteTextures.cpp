#include "engine/render/detail/SpriteTextures.h"

#include "engine/core/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsSvg(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// Coverage of a pixel by a shape given its signed distance (negative inside):
// one pixel of anti-aliasing at the edge.
uint8_t Coverage(float signedDistance) {
    const float a = std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(a * 255.0f));
}

// White pixels with alpha from `alphaAt(x, y)`.
template <class F>
SDL_Surface* MaskSurface(int w, int h, F&& alphaAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            row[x] = (static_cast<uint32_t>(alphaAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) << 24) |
                     0x00ffffffu;
        }
    }
    return s;
}

SDL_Surface* RoundedRectSurface(int w, int h, float radius) {
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    radius = std::min({radius, fw * 0.5f, fh * 0.5f});
    return MaskSurface(w, h, [&](float x, float y) {
        // Distance to a rounded box centred in the surface.
        const float qx = std::abs(x - fw * 0.5f) - (fw * 0.5f - radius);
        const float qy = std::abs(y - fh * 0.5f) - (fh * 0.5f - radius);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        const float inside = std::min(std::max(qx, qy), 0.0f);
        return Coverage(outside + inside - radius);
    });
}

SDL_Surface* EllipseSurface(int w, int h) {
    const float rx = static_cast<float>(w) * 0.5f;
    const float ry = static_cast<float>(h) * 0.5f;
    const float rmin = std::min(rx, ry);
    return MaskSurface(w, h, [&](float x, float y) {
        const float nx = (x - rx) / rx;
        const float ny = (y - ry) / ry;
        // Close to the true distance for the near-round shapes drawn here.
        return Coverage((std::sqrt(nx * nx + ny * ny) - 1.0f) * rmin);
    });
}

// Converts to ARGB8888 (the atlas's format); takes the surface.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

const uint32_t* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

// `pixels` uploaded into `area` of `page`, and its edge pixels into the
// pixel of margin around it.
void UploadWithEdges(SDL_Texture* page, const SDL_Rect& area, const SDL_Surface* pixels) {
    const int w = area.w + 2;
    const int h = area.h + 2;
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = Row(pixels, std::clamp(y - 1, 0, area.h - 1));
        for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = row[std::clamp(x - 1, 0, area.w - 1)];
    }
    const SDL_Rect with{area.x - 1, area.y - 1, w, h};
    SDL_UpdateTexture(page, &with, out.data(), w * 4);
}

}  // namespace

SpriteTextures::~SpriteTextures() { Clear(); }

void SpriteTextures::Free(SDL_Texture* texture) {
    if (!texture) return;
    if (_onFree) _onFree(texture);
    SDL_DestroyTexture(texture);
}

void SpriteTextures::FreeAll() {
    ++_generation;
    _entries.clear();
    if (!_whiteOwnTexture) _white = {};
    for (Page& page : _pages) Free(page.texture);
    _pages.clear();
    for (SDL_Texture* t : _ownTextures) Free(t);
    _ownTextures.clear();
    _softDots = {};
}

void SpriteTextures::Clear() {
    FreeAll();
    if (_whiteOwnTexture) Free(_white.texture);
    _white = {};
    _whiteOwnTexture = false;
}

SDL_Texture* SpriteTextures::NewPage() {
    const int side = _atlas.pagePixels;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!t) return nullptr;
    // Transparent everywhere: the gaps between pictures are what a stretched
    // picture's edge blends into. In bands, so a large page does not need a
    // page of zeros in memory at once.
    constexpr int Band = 128;
    const std::vector<uint32_t> clear(static_cast<size_t>(side) * std::min(Band, side), 0u);
    for (int y = 0; y < side; y += Band) {
        const SDL_Rect band{0, y, side, std::min(Band, side - y)};
        SDL_UpdateTexture(t, &band, clear.data(), side * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    _pages.push_back(Page{t, {}, 0});
    return t;
}

bool SpriteTextures::Allocate(int width, int height, SDL_Texture*& texture, SDL_Rect& area, bool label) {
    // Shelves of about one height each, filled left to right; a picture
    // keeps a pixel of empty space around it. Labels keep to shelves of
    // their own, where the space of a label gone is taken by the next.
    const int side = _atlas.pagePixels;
    const int w = width + 2;
    const int h = height + 2;
    const auto tryPage = [&](Page& page) {
        for (Shelf& shelf : page.shelves) {
            if (shelf.labels != label || shelf.height < h || shelf.height > h + h / 4 + 2) continue;
            for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
                if (span->width < w) continue;
                area = {span->x + 1, shelf.y + 1, width, height};
                span->x += w;
                span->width -= w;
                if (span->width == 0) shelf.free.erase(span);
                return true;
            }
            if (shelf.x + w > side) continue;
            area = {shelf.x + 1, shelf.y + 1, width, height};
            shelf.x += w;
            return true;
        }
        if (page.nextShelfY + h > side) return false;
        page.shelves.push_back(Shelf{page.nextShelfY, h, w, label, {}});
        area = {1, page.nextShelfY + 1, width, height};
        page.nextShelfY += h;
        return true;
    };
    for (Page& page : _pages) {
        if (tryPage(page)) {
            texture = page.texture;
            return true;
        }
    }
    if (static_cast<int>(_pages.size()) >= _atlas.maxPages || !NewPage()) return false;
    texture = _pages.back().texture;
    return tryPage(_pages.back());
}

void SpriteTextures::Drop(const Picture& picture) {
    const auto own = std::find(_ownTextures.begin(), _ownTextures.end(), picture.texture);
    if (own == _ownTextures.end()) return;
    _ownTextures.erase(own);
    Free(picture.texture);
}

Picture SpriteTextures::Place(SDL_Surface* surface, bool atlas) {
    surface = ToArgb(surface);
    if (!surface) return {};
    const int w = surface->w;
    const int h = surface->h;
    // The margins every side shares: all-transparent rows and columns.
    int left = w;
    int right = -1;
    int top = h;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = Row(surface, y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    int mx = 0;
    int my = 0;
    if (right >= 0) {
        mx = std::min(left, w - 1 - right);
        my = std::min(top, h - 1 - bottom);
    } else {
        // Nothing visible: keep the middle pixel.
        mx = (w - 1) / 2;
        my = (h - 1) / 2;
    }
    const int aw = w - 2 * mx;
    const int ah = h - 2 * my;
    bool opaque = true;
    for (int y = my; y < my + ah && opaque; ++y) {
        const uint32_t* row = Row(surface, y);
        for (int x = mx; x < mx + aw; ++x) {
            if ((row[x] >> 24) != 0xffu) {
                opaque = false;
                break;
            }
        }
    }
    // The kept area as a surface of its own (sharing the pixels).
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<uint8_t*>(surface->pixels) + my * surface->pitch + mx * 4, aw, ah, 32, surface->pitch,
        SDL_PIXELFORMAT_ARGB8888);
    Picture picture;
    picture.keepX = static_cast<float>(aw) / static_cast<float>(w);
    picture.keepY = static_cast<float>(ah) / static_cast<float>(h);
    picture.fullWidth = w;
    picture.fullHeight = h;
    picture.opaque = opaque;
    if (kept) {
        const bool ownTexture = !atlas || aw > _atlas.itemPixels || ah > _atlas.itemPixels;
        bool placed = !ownTexture && Allocate(aw, ah, picture.texture, picture.area);
        if (!ownTexture && !placed) {
            // Every page is full of pictures made over time, most of them no
            // longer drawn: the atlas starts over, and what is still drawn is
            // placed again as it is asked for.
            FreeAll();
            placed = Allocate(aw, ah, picture.texture, picture.area);
        }
        if (placed && (aw > AtlasItemPixels || ah > AtlasItemPixels)) {
            // Large enough that an unbatched renderer gives it a texture of
            // its own, where a lookup past its edge repeats the edge: its
            // margin on the page repeats the edge too, so it looks the same.
            UploadWithEdges(picture.texture, picture.area, kept);
        } else if (placed) {
            SDL_UpdateTexture(picture.texture, &picture.area, kept->pixels, kept->pitch);
        } else if (SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, kept)) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            _ownTextures.push_back(t);
            picture.texture = t;
            picture.area = {0, 0, aw, ah};
        }
        if (picture.texture && _onMade) _onMade(picture, kept);
        SDL_FreeSurface(kept);
    }
    SDL_FreeSurface(surface);
    return picture;
}

Picture SpriteTextures::White() {
    if (!_white && _atlas.whiteOnPage) {
        // An 8 x 8 white patch of which the middle 4 x 4 is drawn: however
        // far it is stretched, a smooth lookup at its edge still reads white.
        constexpr int Patch = 8;
        SDL_Texture* page = nullptr;
        SDL_Rect area{};
        const std::vector<uint32_t> white(Patch * Patch, 0xffffffffu);
        if (Allocate(Patch, Patch, page, area)) {
            SDL_UpdateTexture(page, &area, white.data(), Patch * 4);
            _white = Picture{page, {area.x + 2, area.y + 2, 4, 4}, 1.0f, 1.0f, 4, 4, true};
            _whiteOwnTexture = false;
        }
    }
    if (!_white) {
        // A texture of its own, stretched with nearest sampling: stretched
        // from an atlas, its edges would fade into the space around it.
        SDL_Surface* s = MaskSurface(4, 4, [](float, float) { return 255; });
        SDL_Texture* t = s ? SDL_CreateTextureFromSurface(_renderer, s) : nullptr;
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
            _white = Picture{t, {0, 0, 4, 4}, 1.0f, 1.0f, 4, 4, true};
            _whiteOwnTexture = true;
            if (_onMade) _onMade(_white, s);
        }
        if (s) SDL_FreeSurface(s);
    }
    return _white;
}

Picture SpriteTextures::PlaceLabel(SDL_Surface* surface) {
    surface = ToArgb(surface);
    if (!surface) return {};
    Picture label;
    label.area = {0, 0, surface->w, surface->h};
    label.fullWidth = surface->w;
    label.fullHeight = surface->h;
    const bool fits = surface->w <= _atlas.pagePixels / 2 && surface->h <= _atlas.itemPixels;
    if (fits && Allocate(surface->w, surface->h, label.texture, label.area, true)) {
        SDL_UpdateTexture(label.texture, &label.area, surface->pixels, surface->pitch);
    } else if (SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, surface)) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        _ownTextures.push_back(t);
        label.texture = t;
        label.area = {0, 0, surface->w, surface->h};
    }
    SDL_FreeSurface(surface);
    return label;
}

void SpriteTextures::FreeLabel(const Picture& label) {
    if (!label.texture) return;
    const auto own = std::find(_ownTextures.begin(), _ownTextures.end(), label.texture);
    if (own != _ownTextures.end()) {
        _ownTextures.erase(own);
        Free(label.texture);
        return;
    }
    for (Page& page : _pages) {
        if (page.texture != label.texture) continue;
        for (Shelf& shelf : page.shelves) {
            if (!shelf.labels || label.area.y != shelf.y + 1) continue;
            // Given back with its margin; a neighbour's space freed before
            // joins it, so long labels find room again.
            Span span{label.area.x - 1, label.area.w + 2};
            for (auto it = shelf.free.begin(); it != shelf.free.end();) {
                if (it->x + it->width == span.x || span.x + span.width == it->x) {
                    span = {std::min(it->x, span.x), it->width + span.width};
                    it = shelf.free.erase(it);
                } else {
                    ++it;
                }
            }
            if (span.x + span.width == shelf.x) {
                shelf.x = span.x;
            } else {
                shelf.free.push_back(span);
            }
            return;
        }
    }
}

Picture SpriteTextures::SoftDot(float pixelSize) {
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, MaxDotPixels);
    Picture& dot = _softDots[static_cast<size_t>(size)];
    if (!dot) {
        dot = Place(MaskSurface(size, size, [size](float x, float y) {
            const float r = static_cast<float>(size) * 0.5f;
            const float d = std::hypot(x - r, y - r) / r;
            const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep: a bright core that melts into the background.
            return static_cast<int>(std::lround(t * t * (3.0f - 2.0f * t) * 255.0f));
        }));
    }
    return dot;
}

SDL_Surface* SpriteTextures::Rasterise(const Sprite& sprite, int width, int height) {
    ++_rasterCount;
    switch (sprite.shape) {
        case Sprite::Shape::Rect:
            return nullptr;
        case Sprite::Shape::Circle:
            return EllipseSurface(width, height);
        case Sprite::Shape::RoundedRect: {
            // Corners a fifth of the shorter side, as a button's.
            const float radius = 0.2f * static_cast<float>(std::min(width, height));
            return RoundedRectSurface(width, height, radius);
        }
        case Sprite::Shape::File:
            break;
    }
    SDL_Surface* surface = nullptr;
    if (IsSvg(sprite.file)) {
        if (SDL_RWops* rw = SDL_RWFromFile(sprite.file.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(sprite.file.c_str());
    }
    if (!surface) Log::Warn("cannot load sprite {} ({}): {}", sprite.name, sprite.file, IMG_GetError());
    return surface;
}

Picture SpriteTextures::Get(const Sprite& sprite, float pixelWidth, float pixelHeight) {
    if (sprite.shape == Sprite::Shape::Rect) return White();
    // PNGs have one size; SVGs and generated shapes follow the drawn size.
    const bool sized = sprite.shape != Sprite::Shape::File || IsSvg(sprite.file);
    int w = 0;
    int h = 0;
    if (sized) {
        w = std::clamp(static_cast<int>(std::lround(std::abs(pixelWidth))), 1, MaxPixels);
        h = std::clamp(static_cast<int>(std::lround(std::abs(pixelHeight))), 1, MaxPixels);
    }
    auto& list = _entries[&sprite];
    // Entries made for another sprite that lived at this address are stale.
    std::erase_if(list, [&](const Entry& e) {
        if (e.file == sprite.file && e.shape == sprite.shape) return false;
        Drop(e.picture);
        return true;
    });
    Entry* best = nullptr;
    float bestError = 0.0f;
    for (Entry& e : list) {
        if (!e.picture && e.shape == Sprite::Shape::File) {
            // A file that failed once fails at every size; do not retry each frame.
            e.lastUsed = _frame;
            return {};
        }
        if (!sized) {
            best = &e;
            break;
        }
        const float ex = std::abs(static_cast<float>(e.width) / static_cast<float>(w) - 1.0f);
        const float ey = std::abs(static_cast<float>(e.height) / static_cast<float>(h) - 1.0f);
        // Tiny pictures get a pixel of slack: a 10% band there is less than one.
        const bool close = (ex <= ReuseTolerance || std::abs(e.width - w) <= 1) &&
                           (ey <= ReuseTolerance || std::abs(e.height - h) <= 1);
        if (close && (!best || ex + ey < bestError)) {
            best = &e;
            bestError = ex + ey;
        }
    }
    if (!best) {
        SDL_Surface* raster = Rasterise(sprite, w, h);
        const Picture picture = raster ? Place(raster, sized) : Picture{};
        // Placing may have started the atlas over, dropping every entry.
        auto& fresh = _entries[&sprite];
        fresh.push_back(Entry{sprite.file, sprite.shape, sized ? w : picture.fullWidth, sized ? h : picture.fullHeight,
                              picture, _frame});
        best = &fresh.back();
    }
    best->lastUsed = _frame;
    return best->picture;
}

void SpriteTextures::EndFrame(int64_t maxIdleFrames) {
    ++_frame;
    if (_frame % 60 != 0) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        std::erase_if(it->second, [&](const Entry& e) {
            if (_frame - e.lastUsed <= maxIdleFrames) return false;
            Drop(e.picture);
            return true;
        });
        it = it->second.empty() ? _entries.erase(it) : std::next(it);
    }
}

}  // namespace engine
