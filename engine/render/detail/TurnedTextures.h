#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <unordered_map>

namespace engine {

// Turned copies of textures for SDL's software renderer, which turns a copy
// by building, turning and freeing a whole temporary surface on every call:
// the spinning projectiles of a battle cost more than everything else drawn.
// A copy is made once per texture, flip and angle (rounded to StepDegrees,
// too little to see on a spinning sprite), at the texture's own size when
// the draw scales it evenly and by little, else at the drawn size, and is
// then drawn with a plain copy. Unused copies are dropped after a while. Only the renderer's
// own sources include this (it carries SDL).
class TurnedTextures {
public:
    static constexpr double StepDegrees = 3.0;
    static constexpr int64_t MaxIdleFrames = 120;
    static constexpr size_t MaxCopies = 2048;
    static constexpr float EvenScaleTolerance = 0.02f;
    static constexpr float SizeTolerance = 0.15f;

    struct Turned {
        SDL_Texture* texture = nullptr;  // nullptr: draw the turn directly
        int width = 0;                   // the turned bounding box
        int height = 0;
        int sourceWidth = 0;             // the unturned size it was made at
        int sourceHeight = 0;
    };

    explicit TurnedTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TurnedTextures();
    TurnedTextures(const TurnedTextures&) = delete;
    TurnedTextures& operator=(const TurnedTextures&) = delete;

    // `area` of `source` drawn at (width x height) pixels, turned clockwise on screen
    // by `degrees` with `flip` (SDL_RendererFlip bits), in a texture of its
    // own: the turned rectangle's bounding box, centred on it, made at
    // (sourceWidth x sourceHeight) before turning; draw it scaled by
    // width / sourceWidth.
    Turned Get(SDL_Texture* source, const SDL_Rect& area, float width, float height, double degrees, int flip);
    // Call once per frame: copies unused for a while go.
    void EndFrame();
    // Drops the copies of `source`: call before it is destroyed, so a
    // texture made later at its address never finds them.
    void Forget(SDL_Texture* source);
    void Clear();
    size_t Count() const { return _copies.size(); }
    // Called with each copy made, while it is still the renderer's target
    // (so its pixels can be read back).
    void SetOnMade(std::function<void(SDL_Texture*)> onMade) { _onMade = std::move(onMade); }
    // Called with each copy just before it is destroyed.
    void SetOnFree(std::function<void(SDL_Texture*)> onFree) { _onFree = std::move(onFree); }

private:
    struct Key {
        SDL_Texture* source;
        int areaX;
        int areaY;
        int areaWidth;
        int areaHeight;
        int width;
        int height;
        int step;
        int flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Copy {
        Turned turned;
        int64_t lastUsed = 0;
    };

    Turned Make(const Key& key);
    void Destroy(SDL_Texture* copy);

    SDL_Renderer* _renderer;
    std::function<void(SDL_Texture*)> _onMade;
    std::function<void(SDL_Texture*)> _onFree;
    std::unordered_map<Key, Copy, KeyHash> _copies;
    int64_t _frame = 0;
};

}  // namespace engine
