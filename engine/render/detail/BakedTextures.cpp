/*
 * Keeps scaled and tinted copies of source textures, so a picture drawn the same way frame after
 * frame can come from prepared pixels. Get only notes a first request; the same request in the
 * next frame makes it call Bake. Until then it returns nullptr, which callers must expect.
 * EndFrame advances the frame count that both this test and the idle sweep rely on.
 */
#include "engine/render/detail/BakedTextures.h"

#include <algorithm>

namespace engine {

BakedTextures::~BakedTextures() { Clear(); }

SDL_Texture* BakedTextures::Get(SDL_Texture* source, const SDL_Rect& area, int width, int height, Tint tint) {
    if (!source || width <= 0 || height <= 0) return nullptr;
    std::vector<Copy>& list = _copies[source];
    for (Copy& c : list) {
        if (c.width != width || c.height != height || !(c.tint == tint) || c.area.x != area.x ||
            c.area.y != area.y || c.area.w != area.w || c.area.h != area.h) {
            continue;
        }
        // First asked in frame 7, a copy is baked if asked again in frame 8. Asked next in frame
        // 9, it starts waiting anew; a second request within frame 7 does not count.
        const bool askedBefore = c.lastUsed == _frame - 1;
        c.lastUsed = _frame;
        if (!c.texture && askedBefore) c.texture = Bake(source, c);
        return c.texture;
    }
    // A flood of variants must not hold memory without bound.
    if (_count >= MaxCopies) return nullptr;
    list.push_back(Copy{area, width, height, tint, nullptr, _frame});
    ++_count;
    return nullptr;
}

void BakedTextures::Destroy(SDL_Texture* copy) {
    if (_onFree) _onFree(copy);
    SDL_DestroyTexture(copy);
}

SDL_Texture* BakedTextures::Bake(SDL_Texture* source, const Copy& copy) {
    SDL_Texture* out =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, copy.width, copy.height);
    if (!out) return nullptr;
    // Baking can happen in the middle of drawing, so the current target is put back afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, out) != 0) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // Written, not blended: the copy holds the tinted pixels, alpha included,
    // and is blended when it is drawn.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetTextureColorMod(source, copy.tint.r, copy.tint.g, copy.tint.b);
    SDL_SetTextureAlphaMod(source, copy.tint.a);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(_renderer, source, &copy.area, nullptr);
    SDL_SetTextureBlendMode(source, blend);
    // Runs while the copy is still the render target.
    if (_onMade) _onMade(out);
    SDL_SetRenderTarget(_renderer, previous);
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

// Copies are keyed by address, so a source must be forgotten before another texture can take its
// place and be given the old copies.
void BakedTextures::Forget(SDL_Texture* source) {
    const auto it = _copies.find(source);
    if (it == _copies.end()) return;
    for (Copy& c : it->second) {
        if (c.texture) Destroy(c.texture);
    }
    _count -= it->second.size();
    _copies.erase(it);
}

void BakedTextures::EndFrame() {
    ++_frame;
    if (_frame % 60 != 0) return;
    for (auto it = _copies.begin(); it != _copies.end();) {
        std::erase_if(it->second, [&](Copy& c) {
            // Asked for once and never again: a moment of a fade or a pop.
            const int64_t idle = _frame - c.lastUsed;
            // The frame count has already moved on, so a request from the frame just ended has
            // idle 1 and stays, still able to be baked in the next.
            if (idle <= (c.texture ? MaxIdleFrames : 1)) return false;
            if (c.texture) Destroy(c.texture);
            // Keeps _count equal to the stored entries, baked or not, as the MaxCopies limit
            // needs.
            --_count;
            return true;
        });
        it = it->second.empty() ? _copies.erase(it) : std::next(it);
    }
}

void BakedTextures::Clear() {
    for (auto& [source, list] : _copies) {
        for (Copy& c : list) {
            if (c.texture) Destroy(c.texture);
        }
    }
    _copies.clear();
    _count = 0;
}

}  // namespace engine
