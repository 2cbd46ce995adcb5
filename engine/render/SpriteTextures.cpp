/*
 * Turns sprites into SDL textures and keeps them between frames. Get looks for a stored entry near
 * the wanted size; failing that, Make draws or loads a surface and FromSurface uploads it.
 * Generated shapes are white masks whose alpha comes from a distance formula, which leaves the
 * colour to the tint at draw time. Textures are destroyed through Free, which also tells the
 * listeners and the bookkeeping. EndFrame advances the frame count by which idle entries are
 * judged.
 */
#include "engine/render/SpriteTextures.h"

#include "engine/core/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsSvg(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    // The unsigned char matters: tolower is undefined for the negative values a plain char may
    // hold in a non-ASCII file name.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// Coverage of a pixel by a shape given its signed distance (negative inside):
// one pixel of anti-aliasing at the edge.
uint8_t Coverage(float signedDistance) {
    // On the edge (distance 0) this is 0.5, stored as 128; half a pixel inside gives 255 and half
    // a pixel outside gives 0.
    const float a = std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(a * 255.0f));
}

// White pixels with alpha from `alphaAt(x, y)`.
template <class F>
SDL_Surface* MaskSurface(int w, int h, F&& alphaAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may exceed w * 4, so the row is found in bytes before the
        // cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // The half pixel samples at the pixel's centre. Alpha is widened to uint32_t before
            // the shift, since 255 << 24 does not fit a signed int.
            row[x] = (static_cast<uint32_t>(alphaAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) << 24) |
                     0x00ffffffu;
        }
    }
    return s;
}

SDL_Surface* RoundedRectSurface(int w, int h, float radius) {
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // A radius above half the shorter side would give the inner box below a negative size.
    radius = std::min({radius, fw * 0.5f, fh * 0.5f});
    return MaskSurface(w, h, [&](float x, float y) {
        // Distance to a rounded box centred in the surface.
        const float qx = std::abs(x - fw * 0.5f) - (fw * 0.5f - radius);
        const float qy = std::abs(y - fh * 0.5f) - (fh * 0.5f - radius);
        // Take 40 x 20 with radius 4, so the inner box reaches 16 by 6 from the centre. The corner
        // pixel (39.5, 19.5) has qx = qy = 3.5, hypot 4.95, distance 0.95: transparent. At (39.5,
        // 10.5) qy is negative, the distance is 3.5 - 4 = -0.5: fully opaque.
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        const float inside = std::min(std::max(qx, qy), 0.0f);
        return Coverage(outside + inside - radius);
    });
}

SDL_Surface* EllipseSurface(int w, int h) {
    const float rx = static_cast<float>(w) * 0.5f;
    const float ry = static_cast<float>(h) * 0.5f;
    // Turns the unitless radius used below back into pixels, which Coverage expects; for a circle
    // the result is exact.
    const float rmin = std::min(rx, ry);
    return MaskSurface(w, h, [&](float x, float y) {
        const float nx = (x - rx) / rx;
        const float ny = (y - ry) / ry;
        // Close to the true distance for the near-round shapes drawn here.
        return Coverage((std::sqrt(nx * nx + ny * ny) - 1.0f) * rmin);
    });
}

bool IsOpaqueSurface(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    // False is the cautious answer for pixels that cannot be read directly here: the texture is
    // merely not listed as opaque.
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
        }
    }
    return true;
}

}  // namespace

SpriteTextures::~SpriteTextures() { Clear(); }

void SpriteTextures::Clear() {
    for (auto& [sprite, list] : _entries) {
        for (Entry& e : list) Free(e.texture);
    }
    _entries.clear();
    // The pointers are reset after freeing, so White and SoftDot make their textures again when
    // next asked, and a second Clear frees nothing twice.
    Free(_white);
    _white = nullptr;
    for (SDL_Texture*& dot : _softDots) {
        Free(dot);
        dot = nullptr;
    }
}

void SpriteTextures::Free(SDL_Texture* texture) {
    if (!texture) return;
    // The callback must run first, while the texture still exists. Leaving _opaque matters because
    // a later texture may get the same address and would pass for opaque. After the destroy, the
    // pointer in _freed serves only as a key.
    if (_onFree) _onFree(texture);
    _opaque.erase(texture);
    SDL_DestroyTexture(texture);
    _freed.push_back(texture);
}

size_t SpriteTextures::TextureCount() const {
    size_t n = 0;
    for (auto& [sprite, list] : _entries) n += list.size();
    return n;
}

// Takes ownership of the surface and frees it whether or not the upload works. The opacity scan
// and _onMade both need the pixels, so they come before that. Null passes through, so callers can
// hand over a failed surface unchecked.
SDL_Texture* SpriteTextures::FromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    const bool opaque = IsOpaqueSurface(surface);
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, surface);
    if (t && _onMade) _onMade(t, surface);
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    if (opaque) _opaque.insert(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* SpriteTextures::White() {
    if (!_white) {
        _white = FromSurface(MaskSurface(4, 4, [](float, float) { return 255; }));
        // Stretched edge pixels stay crisp either way; nearest keeps them exact.
        if (_white) SDL_SetTextureScaleMode(_white, SDL_ScaleModeNearest);
    }
    return _white;
}

SDL_Texture* SpriteTextures::SoftDot(float pixelSize) {
    // Keeps the index within _softDots: 0.3 becomes 1 and 200 becomes 64. Slot 0 stays unused.
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, MaxDotPixels);
    SDL_Texture*& dot = _softDots[static_cast<size_t>(size)];
    if (!dot) {
        dot = FromSurface(MaskSurface(size, size, [size](float x, float y) {
            const float r = static_cast<float>(size) * 0.5f;
            const float d = std::hypot(x - r, y - r) / r;
            // Pixels beyond the rim, in the square's corners, clamp to 0. Halfway out t is 0.5,
            // and 0.25 * 2 gives alpha 128.
            const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep: a bright core that melts into the background.
            return static_cast<int>(std::lround(t * t * (3.0f - 2.0f * t) * 255.0f));
        }));
    }
    return dot;
}

SDL_Texture* SpriteTextures::Make(const Sprite& sprite, int width, int height) {
    // Counts attempts, so a failed load adds one too.
    ++_rasterCount;
    switch (sprite.shape) {
        case Sprite::Shape::Rect:
            return White();
        case Sprite::Shape::Circle:
            return FromSurface(EllipseSurface(width, height));
        case Sprite::Shape::RoundedRect: {
            // Corners a fifth of the shorter side, as a button's.
            const float radius = 0.2f * static_cast<float>(std::min(width, height));
            return FromSurface(RoundedRectSurface(width, height, radius));
        }
        case Sprite::Shape::File:
            break;
    }
    SDL_Surface* surface = nullptr;
    if (IsSvg(sprite.file)) {
        if (SDL_RWops* rw = SDL_RWFromFile(sprite.file.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            // The sized SVG loader leaves the stream open, so it is closed here on success and
            // failure alike.
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(sprite.file.c_str());
    }
    if (!surface) {
        Log::Warn("cannot load sprite {} ({}): {}", sprite.name, sprite.file, IMG_GetError());
        return nullptr;
    }
    return FromSurface(surface);
}

SDL_Texture* SpriteTextures::Get(const Sprite& sprite, float pixelWidth, float pixelHeight) {
    // Rectangles never enter _entries, so an idle entry cannot free the shared white texture.
    if (sprite.shape == Sprite::Shape::Rect) return White();
    // PNGs have one size; SVGs and generated shapes follow the drawn size.
    const bool sized = sprite.shape != Sprite::Shape::File || IsSvg(sprite.file);
    int w = 0;
    int h = 0;
    if (sized) {
        // A mirrored sprite may have a negative size. The lower bound of 1 also keeps the
        // divisions by w and h below from dividing by zero.
        w = std::clamp(static_cast<int>(std::lround(std::abs(pixelWidth))), 1, MaxPixels);
        h = std::clamp(static_cast<int>(std::lround(std::abs(pixelHeight))), 1, MaxPixels);
    }
    auto& list = _entries[&sprite];
    // Entries made for another sprite that lived at this address are stale.
    std::erase_if(list, [&](Entry& e) {
        if (e.file == sprite.file && e.shape == sprite.shape) return false;
        Free(e.texture);
        return true;
    });
    Entry* best = nullptr;
    float bestError = 0.0f;
    for (Entry& e : list) {
        if (!e.texture && e.shape == Sprite::Shape::File) {
            // A file that failed once fails at every size; do not retry each frame.
            e.lastUsed = _frame;
            return nullptr;
        }
        if (!sized) {
            best = &e;
            break;
        }
        // For a wanted width of 100, a stored 108 is off by 0.08 and fits, while 115 is not close.
        // For a wanted 5, a stored 6 is off by 0.2 but passes on the pixel of slack. Among close
        // entries the smallest summed error wins.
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
        // push_back may move the entries, so best is taken from the list only afterwards. A failed
        // load is stored as well, which is what stops the retries.
        list.push_back(Entry{sprite.file, sprite.shape, w, h, Make(sprite, w, h), _frame});
        best = &list.back();
    }
    best->lastUsed = _frame;
    return best->texture;
}

void SpriteTextures::EndFrame(int64_t maxIdleFrames) {
    ++_frame;
    // The sweep runs every 60th frame, so textures can outlive the limit a little: with 300, one
    // last used in frame 1 goes at frame 360.
    if (_frame % 60 != 0) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        std::erase_if(it->second, [&](Entry& e) {
            if (_frame - e.lastUsed <= maxIdleFrames) return false;
            Free(e.texture);
            return true;
        });
        it = it->second.empty() ? _entries.erase(it) : std::next(it);
    }
}

}  // namespace engine
