#pragma once

#include "engine/core/Sprite.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A sprite's picture as the renderer draws it: an area of a texture (of a
// shared atlas page, or all of a texture of its own), and how much of the
// drawn rectangle that area covers (fully transparent margins are cut off,
// the same on both sides, so the picture's centre stays where it was).
struct Picture {
    SDL_Texture* texture = nullptr;  // nullptr: nothing to draw
    SDL_Rect area{};
    float keepX = 1.0f;  // area width over the full picture's width
    float keepY = 1.0f;
    int fullWidth = 0;   // the full picture's size in pixels, margins included
    int fullHeight = 0;
    bool opaque = false; // every pixel of the area is opaque
    explicit operator bool() const { return texture != nullptr; }
};

// Textures of sprites for one SDL renderer. SVG files are rasterised at the
// pixel size they are drawn; a picture within about 10% of the wanted size is
// reused, so a tweened sprite does not rasterise again every frame. PNG files
// are loaded once. Plain shapes are generated. Pictures up to the atlas's
// item size on a side share atlas pages, so a frame draws most sprites from
// one or two textures (a GPU then batches them); larger ones get a texture
// of their own. Unused pictures are forgotten after a while; their atlas
// space is reused only when every page is full and the atlas starts over.
// Labels may share the pages too (PlaceLabel): they change often, so their
// space is handed back when they go and reused by the next label that fits,
// and they never make the atlas start over. Only the renderer's own sources
// include this (it carries SDL).
class SpriteTextures {
public:
    static constexpr float ReuseTolerance = 0.10f;
    static constexpr int MaxPixels = 4096;
    static constexpr int MaxDotPixels = 64;
    static constexpr int PagePixels = 1024;
    static constexpr int AtlasItemPixels = 256;
    static constexpr int MaxPages = 6;

    struct Atlas {
        int pagePixels = PagePixels;
        int itemPixels = AtlasItemPixels;  // larger pictures get a texture of their own
        int maxPages = MaxPages;
        // The white of plain rectangles as a patch of the first page rather
        // than a texture of its own, so they join a batch of sprites.
        bool whiteOnPage = false;
    };

    explicit SpriteTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    SpriteTextures(SDL_Renderer* renderer, Atlas atlas) : _renderer(renderer), _atlas(atlas) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The picture of the sprite drawn at about (pixelWidth x pixelHeight);
    // empty when the file cannot be loaded (logged once).
    Picture Get(const Sprite& sprite, float pixelWidth, float pixelHeight);
    // A white square, tinted for plain rectangles.
    Picture White();
    // A round dot fading out towards its edge: the default particle, made at
    // about the drawn size (up to MaxDotPixels; larger dots are stretched).
    Picture SoftDot(float pixelSize);

    // A label's pixels placed on a page (or, too large or with no room left,
    // in a texture of its own); takes the surface. Give it back with
    // FreeLabel while Generation() is still the one it was placed in.
    Picture PlaceLabel(SDL_Surface* surface);
    void FreeLabel(const Picture& label);
    // Changes whenever the atlas starts over: every picture placed before,
    // labels too, is gone (its page freed).
    uint64_t Generation() const { return _generation; }

    // Call once per frame: pictures unused for `maxIdleFrames` frames go.
    void EndFrame(int64_t maxIdleFrames = 300);
    void Clear();
    // How many times a picture was rasterised or loaded (for tests).
    int64_t RasterCount() const { return _rasterCount; }
    size_t PageCount() const { return _pages.size(); }
    // Called with each texture just before it is destroyed, so caches keyed
    // by texture pointers forget it before another texture takes its address.
    void SetOnFree(std::function<void(SDL_Texture*)> onFree) { _onFree = std::move(onFree); }
    // Called with each picture placed and the pixels it was made from
    // (ARGB8888, the area's size).
    void SetOnMade(std::function<void(const Picture&, SDL_Surface*)> onMade) { _onMade = std::move(onMade); }

private:
    struct Entry {
        std::string file;
        Sprite::Shape shape;
        int width = 0;  // the size it was made for
        int height = 0;
        Picture picture;  // no texture: failed, do not retry
        int64_t lastUsed = 0;
    };
    struct Span {
        int x = 0;
        int width = 0;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;  // where the next item goes
        bool labels = false;
        std::vector<Span> free;  // space labels gave back
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };

    SDL_Surface* Rasterise(const Sprite& sprite, int width, int height);
    // Trims, places and uploads a rasterised picture; takes the surface.
    // Without `atlas` it gets a texture of its own (a picture drawn at any
    // size, whose edges must not fade into its neighbours' space).
    Picture Place(SDL_Surface* surface, bool atlas = true);
    // Frees the picture's texture when it is its own, not an atlas page.
    void Drop(const Picture& picture);
    bool Allocate(int width, int height, SDL_Texture*& page, SDL_Rect& area, bool label = false);
    SDL_Texture* NewPage();
    void Free(SDL_Texture* texture);
    void FreeAll();

    SDL_Renderer* _renderer;
    Atlas _atlas;
    std::unordered_map<const Sprite*, std::vector<Entry>> _entries;
    std::vector<Page> _pages;
    std::vector<SDL_Texture*> _ownTextures;
    Picture _white;
    bool _whiteOwnTexture = false;
    uint64_t _generation = 0;
    // By diameter in pixels; particles shrink and grow through many sizes.
    std::array<Picture, MaxDotPixels + 1> _softDots{};
    int64_t _frame = 0;
    int64_t _rasterCount = 0;
    std::function<void(SDL_Texture*)> _onFree;
    std::function<void(const Picture&, SDL_Surface*)> _onMade;
};

}  // namespace engine
