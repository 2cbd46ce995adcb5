#pragma once

#include "engine/render/detail/Tint.h"

#include <SDL.h>

#include <functional>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Copies of textures with a draw's tint and size baked in, for SDL's
// software renderer. There a tinted copy costs about eight times a plain one
// and a stretched one four times, while a plain, untinted copy at the
// texture's own size is its fast path: a card frame tinted by grade, a
// zombie flashing red or a label shown at a slightly different scale than it
// was laid out at is baked once and then copied plainly.
// A draw is baked only when it was asked for in the frame before too, so a
// fade or a pop that changes every frame is drawn directly instead of being
// baked for one use. Unused copies are dropped after a while. Only the
// renderer's own sources include this (it carries SDL).
class BakedTextures {
public:
    static constexpr int64_t MaxIdleFrames = 120;
    static constexpr size_t MaxCopies = 2048;

    explicit BakedTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~BakedTextures();
    BakedTextures(const BakedTextures&) = delete;
    BakedTextures& operator=(const BakedTextures&) = delete;

    // `area` of `source` tinted and shown at (width x height) pixels, as a
    // texture to copy plainly at that size with ordinary blending; nullptr:
    // draw it directly this time.
    SDL_Texture* Get(SDL_Texture* source, const SDL_Rect& area, int width, int height, Tint tint);
    // Call before `source` is destroyed, so a texture made later at its
    // address never finds its copies.
    void Forget(SDL_Texture* source);
    // Call once per frame.
    void EndFrame();
    void Clear();
    size_t Count() const { return _count; }
    // Called with each copy made, while it is still the renderer's target
    // (so its pixels can be read back).
    void SetOnMade(std::function<void(SDL_Texture*)> onMade) { _onMade = std::move(onMade); }
    // Called with each copy just before it is destroyed.
    void SetOnFree(std::function<void(SDL_Texture*)> onFree) { _onFree = std::move(onFree); }

private:
    struct Copy {
        SDL_Rect area{};
        int width = 0;
        int height = 0;
        Tint tint;
        SDL_Texture* texture = nullptr;  // nullptr: asked for, not baked yet
        int64_t lastUsed = 0;
    };

    SDL_Texture* Bake(SDL_Texture* source, const Copy& copy);
    void Destroy(SDL_Texture* copy);

    SDL_Renderer* _renderer;
    std::function<void(SDL_Texture*)> _onMade;
    std::function<void(SDL_Texture*)> _onFree;
    // Few variants per source: a short list is searched faster than hashed.
    std::unordered_map<SDL_Texture*, std::vector<Copy>> _copies;
    size_t _count = 0;
    int64_t _frame = 0;
};

}  // namespace engine
