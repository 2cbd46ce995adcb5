#include "engine/render/detail/CpuTinter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x * m / 255 with SDL's own rounding, so a CPU tint matches SDL's.
inline uint32_t Mod(uint32_t x, uint32_t m) { return x * m / 255u; }

inline uint32_t TintPixel(uint32_t p, const Tint& t) {
    const uint32_t a = Mod(p >> 24, t.a);
    const uint32_t r = Mod((p >> 16) & 0xffu, t.r);
    const uint32_t g = Mod((p >> 8) & 0xffu, t.g);
    const uint32_t b = Mod(p & 0xffu, t.b);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A fade, the common tint: only alpha changes.
inline uint32_t FadePixel(uint32_t p, uint32_t alpha) { return (p & 0x00ffffffu) | (Mod(p >> 24, alpha) << 24); }

// Two pixels mixed channel by channel, `w` (0..256) of the way from a to b,
// two channels per multiply (straight alpha, as SDL's linear stretch).
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb = (((a & 0x00ff00ffu) * (256u - w) + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    const uint32_t ag = (((a >> 8) & 0x00ff00ffu) * (256u - w) + ((b >> 8) & 0x00ff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

// The bilinear mix of four neighbouring pixels, `wx` and `wy` (0..255) of
// the way towards the second column and row.
inline uint32_t Bilinear(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy) {
#if defined(__SSE2__)
    // All four channels of both columns at once, in 16-bit lanes: each
    // weighted sum is at most 255 * 256 and fits.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<int64_t>((uint64_t{p01} << 32) | p00)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<int64_t>((uint64_t{p11} << 32) | p10)), zero);
    const auto w16 = [](uint32_t w) { return _mm_set1_epi16(static_cast<short>(w)); };
    const __m128i column = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, w16(256 - wy)), _mm_mullo_epi16(bottom, w16(wy))), 8);
    const __m128i second = _mm_srli_si128(column, 8);
    const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(column, w16(256 - wx)), _mm_mullo_epi16(second, w16(wx))), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
#else
    return Mix(Mix(p00, p01, wx), Mix(p10, p11, wx), wy);
#endif
}

#if defined(__SSE2__)
// x / 255 rounded down, exactly, for any x up to 255 * 255, in each lane.
inline __m128i Div255Epi16(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
inline __m128i Div255Epi32(__m128i x) {
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_set1_epi32(1)), _mm_srli_epi32(x, 8)), 8);
}

// FadePixel over a row, four pixels at a time (`out` may be `in`).
void FadeRow(const uint32_t* in, uint32_t* out, int count, uint32_t alpha) {
    const __m128i a = _mm_set1_epi32(static_cast<int>(alpha));
    const __m128i colour = _mm_set1_epi32(0x00ffffff);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Both factors sit in the low half of each lane; so does their product.
        const __m128i faded = Div255Epi32(_mm_mullo_epi16(_mm_srli_epi32(p, 24), a));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_and_si128(p, colour), _mm_slli_epi32(faded, 24)));
    }
    for (; i < count; ++i) out[i] = FadePixel(in[i], alpha);
}

// TintPixel over a row, four pixels at a time (`out` may be `in`).
void TintRow(const uint32_t* in, uint32_t* out, int count, const Tint& t) {
    const __m128i zero = _mm_setzero_si128();
    const auto a = static_cast<short>(t.a);
    const auto r = static_cast<short>(t.r);
    const auto g = static_cast<short>(t.g);
    const auto b = static_cast<short>(t.b);
    // Bytes of a pixel in memory: blue, green, red, alpha.
    const __m128i tint = _mm_set_epi16(a, r, g, b, a, r, g, b);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i lo = Div255Epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), tint));
        const __m128i hi = Div255Epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), tint));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) out[i] = TintPixel(in[i], t);
}
#endif

#if defined(__SSE2__)
// The weights of one output column of a resize, as 16-bit lanes: the first
// tap's (256 - w) for its four channels, then the second's w for its four.
void HorizontalWeights(const uint32_t* weight, int count, std::vector<uint16_t>& lanes) {
    lanes.resize(static_cast<size_t>(count) * 8);
    for (int i = 0; i < count; ++i) {
        const auto w = static_cast<uint16_t>(weight[i]);
        const auto nw = static_cast<uint16_t>(256u - weight[i]);
        uint16_t* l = lanes.data() + static_cast<size_t>(i) * 8;
        l[0] = l[1] = l[2] = l[3] = nw;
        l[4] = l[5] = l[6] = l[7] = w;
    }
}

// One output row of a resize, each pixel as Bilinear makes it, where it
// shows (a pixel Bilinear leaves clear between four clear ones may come out
// with a colour here, but clear all the same). Bilinear mixes each column
// down first, then across; here the source row is mixed down once for all
// the output pixels that share its columns, and the mix across is done two
// pixels at a time. `first` and `lanes` (HorizontalWeights) are the taps
// of the `count` output columns; each second tap is its first's right
// neighbour, or the first itself at the last column. `column` is scratch.
void ResampleRow(const uint32_t* top, const uint32_t* bottom, uint32_t wy, int srcWidth, const int* first,
                 const uint16_t* lanes, int count, std::vector<uint32_t>& column, uint32_t* out) {
    const int lo = first[0];
    const int hi = std::min(first[count - 1] + 1, srcWidth - 1);
    const int n = hi - lo + 1;
    // One more: the second tap of the last column, when it is that column.
    column.resize(static_cast<size_t>(n) + 1);
    uint32_t* col = column.data();
    const __m128i zero = _mm_setzero_si128();
    if (wy == 0) {
        std::memcpy(col, top + lo, static_cast<size_t>(n) * 4);
    } else {
        const __m128i wt = _mm_set1_epi16(static_cast<short>(256 - wy));
        const __m128i wb = _mm_set1_epi16(static_cast<short>(wy));
        const auto down = [&](__m128i t16, __m128i b16) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t16, wt), _mm_mullo_epi16(b16, wb)), 8);
        };
        int j = 0;
        for (; j + 4 <= n; j += 4) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + lo + j));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + lo + j));
            const __m128i mixed = _mm_packus_epi16(down(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero)),
                                                   down(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(col + j), mixed);
        }
        for (; j < n; ++j) {
            const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(top[lo + j])), zero);
            const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bottom[lo + j])), zero);
            col[j] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(down(t, b), zero)));
        }
    }
    col[n] = col[n - 1];
    const auto pair = [&](int i) {
        const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(col + (first[i] - lo)));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + static_cast<size_t>(i) * 8));
        return _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), w);
    };
    // Two output pixels: each one's weighted taps added, as Bilinear adds them.
    const auto two = [&](int i) {
        const __m128i a = pair(i);
        const __m128i b = pair(i + 1);
        return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), 8);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(two(i), two(i + 2)));
    }
    for (; i < count; ++i) {
        const __m128i m = pair(i);
        const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
        out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
    }
}
#endif

// `s` over `d` as SDL's blitter blends a pixel of a plain copy with
// SDL_BLENDMODE_BLEND (its MMX loop, the one x86 takes), rounding included:
// clear pixels leave `d`, opaque ones replace it, and each channel in
// between is (s * a >> 8) + (d * (255 - a) >> 8), alpha's with 255 for a.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t na = 255u - a;
    const auto channel = [&](int shift, uint32_t factor) {
        const uint32_t v = (((s >> shift) & 0xffu) * factor >> 8) + (((d >> shift) & 0xffu) * na >> 8);
        return std::min(v, 255u) << shift;
    };
    return channel(24, 255u) | channel(16, a) | channel(8, a) | channel(0, a);
}

#if defined(__SSE2__)
// BlendPixel over a row, four pixels at a time.
void BlendRow(const uint32_t* in, uint32_t* out, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(static_cast<int>(0xff000000u));
    // The alpha lane of each pixel in 16-bit lanes (blue, green, red, alpha).
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i ff = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i a32 = _mm_and_si128(s, full);
        const __m128i clear = _mm_cmpeq_epi32(a32, zero);
        const __m128i opaque = _mm_cmpeq_epi32(a32, full);
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        if (_mm_movemask_epi8(opaque) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const auto half = [&](__m128i s16, __m128i d16) {
            // Each pixel's alpha in all four of its lanes.
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
            const __m128i sf = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, ff));
            const __m128i df = _mm_xor_si128(a, ff);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sf), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, df), 8));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i mixed = _mm_packus_epi16(lo, hi);
        mixed = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
        mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixed);
    }
    for (; i < count; ++i) out[i] = BlendPixel(in[i], out[i]);
}
#else
void BlendRow(const uint32_t* in, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = BlendPixel(in[i], out[i]);
}
void FadeRow(const uint32_t* in, uint32_t* out, int count, uint32_t alpha) {
    for (int i = 0; i < count; ++i) out[i] = FadePixel(in[i], alpha);
}
void TintRow(const uint32_t* in, uint32_t* out, int count, const Tint& t) {
    for (int i = 0; i < count; ++i) out[i] = TintPixel(in[i], t);
}
#endif

// A white tint only fades, which is cheaper than a full tint.
void ColourRow(const uint32_t* in, uint32_t* out, int count, const Tint& t, bool fade) {
    if (fade) {
        FadeRow(in, out, count, t.a);
    } else {
        TintRow(in, out, count, t);
    }
}

// Where an output pixel's centre falls in the source along one axis: the
// two source pixels around it and the weight of the second (0..256).
void Taps(int outSize, int srcSize, std::vector<int>& first, std::vector<int>& second, std::vector<uint32_t>& weight) {
    first.resize(static_cast<size_t>(outSize));
    second.resize(static_cast<size_t>(outSize));
    weight.resize(static_cast<size_t>(outSize));
    const double step = static_cast<double>(srcSize) / outSize;
    for (int i = 0; i < outSize; ++i) {
        const double at = std::max(0.0, (i + 0.5) * step - 0.5);
        const int p0 = std::min(static_cast<int>(at), srcSize - 1);
        first[static_cast<size_t>(i)] = p0;
        second[static_cast<size_t>(i)] = std::min(p0 + 1, srcSize - 1);
        weight[static_cast<size_t>(i)] = static_cast<uint32_t>((at - p0) * 256.0);
    }
}

}  // namespace

CpuTinter::~CpuTinter() { Clear(); }

void CpuTinter::Keep(SDL_Texture* texture, const SDL_Rect& area, SDL_Surface* pixels) {
    int w = 0;
    int h = 0;
    if (!texture || !pixels || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return;
    SDL_Surface*& kept = _pixels[texture];
    if (!kept) kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!kept) {
        _pixels.erase(texture);
        return;
    }
    // Copied as they are, alpha included.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(pixels, &blend);
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    SDL_Rect at = area;
    SDL_BlitSurface(pixels, nullptr, kept, &at);
    SDL_SetSurfaceBlendMode(pixels, blend);
}

void CpuTinter::KeepTarget(SDL_Texture* target) {
    int w = 0;
    int h = 0;
    if (!target || SDL_QueryTexture(target, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) != 0) {
        SDL_FreeSurface(copy);
        return;
    }
    Forget(target);
    _pixels.emplace(target, copy);
}

void CpuTinter::Forget(SDL_Texture* texture) {
    const auto it = _pixels.find(texture);
    if (it == _pixels.end()) return;
    SDL_FreeSurface(it->second);
    _pixels.erase(it);
}

bool CpuTinter::BlendInto(SDL_Surface& out, const SDL_Rect& clip, SDL_Texture* texture, const SDL_Rect& area, int x,
                          int y, int width, int height, Tint tint) {
    const auto found = _pixels.find(texture);
    if (found == _pixels.end() || out.format->format != SDL_PIXELFORMAT_ARGB8888 || width <= 0 || height <= 0) {
        return false;
    }
    const SDL_Surface& src = *found->second;
    if (area.x < 0 || area.y < 0 || area.w <= 0 || area.h <= 0 || area.x + area.w > src.w || area.y + area.h > src.h) {
        return false;
    }
    // The part of the drawn picture inside the clip and the surface; each
    // pixel of it is made just as Prepare makes it, so the rest is skipped.
    const int x0 = std::max({x, clip.x, 0});
    const int y0 = std::max({y, clip.y, 0});
    const int x1 = std::min({x + width, clip.x + clip.w, out.w});
    const int y1 = std::min({y + height, clip.y + clip.h, out.h});
    if (x0 >= x1 || y0 >= y1) return true;
    const int count = x1 - x0;
    const bool resized = width != area.w || height != area.h;
    // Where Prepare leaves a picture to SDL, so does this.
    if (resized && static_cast<int64_t>(width) * height > MaxScratchPixels) return false;
    const bool fade = tint.r == 255 && tint.g == 255 && tint.b == 255;
    const auto rowOf = [&](int row) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) + (area.y + row) * src.pitch) +
               area.x;
    };
    if (resized) {
        Taps(width, area.w, _x0, _x1, _wx);
        Taps(height, area.h, _y0, _y1, _wy);
#if defined(__SSE2__)
        HorizontalWeights(_wx.data() + (x0 - x), count, _lanes);
#endif
    }
    if (resized || !tint.IsWhite()) _row.resize(static_cast<size_t>(count));
    constexpr int Ahead = 2;
    for (int row = y0; row < y1; ++row) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out.pixels) + row * out.pitch) + x0;
        const int v = row - y;
#if defined(__SSE2__)
        // The output rows are far apart and a sprite's are short: the rows
        // ahead are asked for while this one is blended.
        if (row + Ahead < y1) {
            const char* ahead = reinterpret_cast<const char*>(to) + Ahead * out.pitch;
            for (int b = 0; b < count * 4; b += 64) _mm_prefetch(ahead + b, _MM_HINT_T0);
            _mm_prefetch(ahead + count * 4 - 1, _MM_HINT_T0);
        }
#endif
        const uint32_t* in = nullptr;
        if (resized) {
            const uint32_t* top = rowOf(_y0[static_cast<size_t>(v)]);
            const uint32_t* bottom = rowOf(_y1[static_cast<size_t>(v)]);
            const uint32_t wy = _wy[static_cast<size_t>(v)];
#if defined(__SSE2__)
            ResampleRow(top, bottom, wy, area.w, _x0.data() + (x0 - x), _lanes.data(), count, _column, _row.data());
#else
            for (int i = 0; i < count; ++i) {
                const auto u = static_cast<size_t>(x0 - x + i);
                const uint32_t p00 = top[_x0[u]];
                const uint32_t p01 = top[_x1[u]];
                const uint32_t p10 = bottom[_x0[u]];
                const uint32_t p11 = bottom[_x1[u]];
                // Between four clear pixels the mix is clear too, and a
                // clear pixel, whatever its colour, leaves the output as it
                // is: the mix is not worked out.
                _row[static_cast<size_t>(i)] =
                    ((p00 | p01 | p10 | p11) >> 24) == 0 ? 0u : Bilinear(p00, p01, p10, p11, _wx[u], wy);
            }
#endif
            // As Prepare tints a resized row: always, white or not.
            ColourRow(_row.data(), _row.data(), count, tint, fade);
            in = _row.data();
        } else {
            in = rowOf(v) + (x0 - x);
            if (!tint.IsWhite()) {
                ColourRow(in, _row.data(), count, tint, fade);
                in = _row.data();
            }
        }
        BlendRow(in, to, count);
    }
    return true;
}

CpuTinter::Ready CpuTinter::Prepare(SDL_Texture* texture, const SDL_Rect& area, int width, int height, Tint tint) {
    const auto found = _pixels.find(texture);
    if (found == _pixels.end() || width <= 0 || height <= 0 || area.w <= 0 || area.h <= 0) return {};
    const SDL_Surface& src = *found->second;
    if (area.x < 0 || area.y < 0 || area.x + area.w > src.w || area.y + area.h > src.h) return {};
    // A picture drawn larger than this is left to SDL rather than given a
    // scratch texture of many megabytes.
    if (static_cast<int64_t>(width) * height > MaxScratchPixels) return {};

    // A popping spark is a new size every frame: scratch textures come in
    // steps of ScratchStep pixels and are used in part.
    const int bucketW = (width + ScratchStep - 1) / ScratchStep;
    const int bucketH = (height + ScratchStep - 1) / ScratchStep;
    Scratch& scratch = _scratch[{bucketW, bucketH}];
    if (!scratch.texture) {
        scratch.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            bucketW * ScratchStep, bucketH * ScratchStep);
        if (!scratch.texture) return {};
    }
    scratch.lastUsed = _frame;
    const SDL_Rect used{0, 0, width, height};
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch.texture, &used, &data, &pitch) != 0) return {};
    const bool fade = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // Rows of the area, from its left edge.
    const auto rowOf = [&](const SDL_Surface& surface, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                 (area.y + y) * surface.pitch) +
               area.x;
    };
    if (area.w == width && area.h == height) {
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) + y * pitch);
            const uint32_t* in = rowOf(src, y);
            // Fading sparks and particles are tinted anew every frame.
            ColourRow(in, out, width, tint, fade);
        }
    } else {
        Taps(width, area.w, _x0, _x1, _wx);
        Taps(height, area.h, _y0, _y1, _wy);
        const int* x0 = _x0.data();
        const int* x1 = _x1.data();
        const uint32_t* wxs = _wx.data();
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) + y * pitch);
            const uint32_t* top = rowOf(src, _y0[static_cast<size_t>(y)]);
            const uint32_t* bottom = rowOf(src, _y1[static_cast<size_t>(y)]);
            const uint32_t wy = _wy[static_cast<size_t>(y)];
            const auto sample = [=](int i) {
                const uint32_t wx = wxs[i];
                return Bilinear(top[x0[i]], top[x1[i]], bottom[x0[i]], bottom[x1[i]], wx, wy);
            };
            // Resampled first, then tinted as a row: popping sparks are
            // resized and faded anew every frame.
            for (int x = 0; x < width; ++x) out[x] = sample(x);
            ColourRow(out, out, width, tint, fade);
        }
    }
    SDL_UnlockTexture(scratch.texture);
    SDL_SetTextureColorMod(scratch.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(scratch.texture, 255);
    return {scratch.texture, used};
}

void CpuTinter::EndFrame() {
    ++_frame;
    if (_frame % 60 != 0) return;
    for (auto it = _scratch.begin(); it != _scratch.end();) {
        if (_frame - it->second.lastUsed > MaxIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _scratch.erase(it);
        } else {
            ++it;
        }
    }
}

void CpuTinter::Clear() {
    for (auto& [texture, surface] : _pixels) SDL_FreeSurface(surface);
    _pixels.clear();
    for (auto& [size, scratch] : _scratch) {
        if (scratch.texture) SDL_DestroyTexture(scratch.texture);
    }
    _scratch.clear();
}

}  // namespace engine
