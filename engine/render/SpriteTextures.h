#pragma once

#include "engine/core/Sprite.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

// Textures of sprites for one SDL renderer. SVG files are rasterised at the
// pixel size they are drawn; a texture within about 10% of the wanted size is
// reused, so a tweened sprite does not rasterise again every frame. PNG files
// are loaded once. Plain shapes are generated. Unused textures are dropped
// after a while. Only the renderer's own sources include this (it carries SDL).
class SpriteTextures {
public:
    static constexpr float ReuseTolerance = 0.10f;
    static constexpr int MaxPixels = 4096;
    static constexpr int MaxDotPixels = 64;

    explicit SpriteTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // A texture for the sprite drawn at about (pixelWidth x pixelHeight);
    // nullptr when the file cannot be loaded (logged once).
    SDL_Texture* Get(const Sprite& sprite, float pixelWidth, float pixelHeight);
    // A white square, tinted for plain rectangles.
    SDL_Texture* White();
    // A round dot fading out towards its edge: the default particle, made at
    // about the drawn size (up to MaxDotPixels; larger dots are stretched).
    SDL_Texture* SoftDot(float pixelSize = MaxDotPixels);

    // Call once per frame: textures unused for `maxIdleFrames` frames go.
    void EndFrame(int64_t maxIdleFrames = 300);
    void Clear();
    // How many times a picture was rasterised or loaded (for tests).
    int64_t RasterCount() const { return _rasterCount; }
    size_t TextureCount() const;
    // The textures handed out and freed since the last call, so a cache
    // keyed by texture pointers can forget them before the addresses are
    // reused.
    std::vector<SDL_Texture*> TakeFreed() { return std::exchange(_freed, {}); }
    // Called with each texture just before it is destroyed.
    void SetOnFree(std::function<void(SDL_Texture*)> onFree) { _onFree = std::move(onFree); }
    // Called with each texture made and the pixels it was made from.
    void SetOnMade(std::function<void(SDL_Texture*, SDL_Surface*)> onMade) { _onMade = std::move(onMade); }
    // Whether every pixel of the texture is opaque, so drawing it untinted
    // need not blend.
    bool IsOpaque(SDL_Texture* texture) const { return _opaque.contains(texture); }

private:
    struct Entry {
        std::string file;
        Sprite::Shape shape;
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;  // nullptr: failed, do not retry
        int64_t lastUsed = 0;
    };

    SDL_Texture* Make(const Sprite& sprite, int width, int height);
    SDL_Texture* FromSurface(SDL_Surface* surface);
    void Free(SDL_Texture* texture);

    SDL_Renderer* _renderer;
    std::unordered_map<const Sprite*, std::vector<Entry>> _entries;
    SDL_Texture* _white = nullptr;
    // By diameter in pixels; particles shrink and grow through many sizes.
    std::array<SDL_Texture*, MaxDotPixels + 1> _softDots{};
    int64_t _frame = 0;
    int64_t _rasterCount = 0;
    std::vector<SDL_Texture*> _freed;
    std::unordered_set<SDL_Texture*> _opaque;
    std::function<void(SDL_Texture*)> _onFree;
    std::function<void(SDL_Texture*, SDL_Surface*)> _onMade;
};

}  // namespace engine
