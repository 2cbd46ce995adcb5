#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Camera;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;

// Draws the running world with an SDL renderer (a window's or a software one):
// the camera's background, then every SpriteRenderer and ParticleSystem not
// under a canvas (by sortingOrder, then larger z first, then creation order),
// then each canvas in hierarchy order. The 720 x 1280 screen is scaled into
// the output and letterboxed with black bars. Sprites and labels are
// rasterised at the pixel size they are shown and cached, sprites on shared
// atlas pages.
// On a GPU (and WebGL) the frame is sent as batched geometry: consecutive
// draws from one atlas page with one blend mode are one SDL_RenderGeometry
// call, and labels share the pages too, so a frame is a few dozen draw
// calls. SDL's software renderer has no cost per call but a high one per
// tinted, turned or stretched pixel, so there each draw goes its own fastest
// way (kept copies, blending straight into the surface).
class SdlRenderer : public Renderer {
public:
    enum class Drawing {
        Auto,     // batched on a GPU, direct on SDL's software renderer
        Batched,  // batched on any renderer (tests of the batching)
        Direct,
    };
    struct Options {
        Drawing drawing = Drawing::Auto;
        // The side of a batched renderer's atlas pages; 0: its own choice.
        int atlasPagePixels = 0;
    };

    // `target` is not owned and must outlive this renderer; so must `output`,
    // the surface a software `target` draws into when the caller knows it
    // (plain blended copies then go straight into it).
    explicit SdlRenderer(SDL_Renderer* target, SDL_Surface* output = nullptr);
    SdlRenderer(SDL_Renderer* target, SDL_Surface* output, Options options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the frame and presents it.
    void OnRender() override;
    // Draws the frame without presenting it.
    void DrawFrame();
    // Drops every cached texture and font (a lost device, a new font folder).
    void ClearCaches();
    // Whether frames are sent as batched geometry.
    bool Batched() const;
    // Atlas pages in use (tests check that labels changing every frame reuse
    // their space).
    size_t AtlasPageCount() const;

    // The mapping used by the last frame drawn.
    const Letterbox& LastLetterbox() const { return _letterbox; }
    // How many times a label was laid out and rasterised (tests check that an
    // unchanged label is not).
    int64_t TextRasterCount() const { return _textRasterCount; }
    // How many times a sprite picture was rasterised, loaded or generated.
    int64_t SpriteRasterCount() const;
    int64_t FramesDrawn() const { return _frames; }
    // What the last frame drawn asked of SDL: draw calls (geometry calls when
    // batched; copies and filled rectangles when not) and texture switches
    // (a call whose texture differs from the previous call's), the two
    // figures a GPU pays for.
    int64_t DrawCallCount() const { return _lastFrameCounts.drawCalls; }
    int64_t TextureSwitchCount() const { return _lastFrameCounts.textureSwitches; }

    struct DrawCounts {
        int64_t drawCalls = 0;
        int64_t textureSwitches = 0;
        const void* lastTexture = nullptr;
    };
    SDL_Renderer* Target() const { return _target; }

    // The size `text` was laid out at in the last frame drawn, in the label's
    // own units, before a line wider than its rectangle is drawn smaller to
    // fit; nothing when that frame did not draw it (hidden, empty). The
    // screen tests hold labels against their rectangles with it.
    std::optional<Vec2> LastLabelSize(const Text& text) const;

private:
    struct Caches;

    void DrawWorld(const Camera& camera);
    void DrawSprite(const SpriteRenderer& sr, const Camera& camera);
    void DrawParticles(const ParticleSystem& ps, const Camera& camera);
    void DrawCanvasTree(const GameObject& object);
    // `color` is the image's own, tinted by its button's state.
    void DrawImage(const Image& image, const Color& color);
    void DrawText(const Text& text);

    SDL_Renderer* _target;
    std::unique_ptr<Caches> _caches;
    Letterbox _letterbox;
    DrawCounts _counts;           // the frame being drawn
    DrawCounts _lastFrameCounts;  // the last frame finished
    int64_t _textRasterCount = 0;
    int64_t _frames = 0;
};

}  // namespace engine
