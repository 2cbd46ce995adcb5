#pragma once

#include "engine/core/Color.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>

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
// rasterised at the pixel size they are shown and cached.
class SdlRenderer : public Renderer {
public:
    // `target` is not owned and must outlive this renderer; so must `output`,
    // the surface a software `target` draws into when the caller knows it
    // (plain blended copies then go straight into it).
    explicit SdlRenderer(SDL_Renderer* target, SDL_Surface* output = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the frame and presents it.
    void OnRender() override;
    // Draws the frame without presenting it.
    void DrawFrame();
    // Drops every cached texture and font (a lost device, a new font folder).
    void ClearCaches();

    // The mapping used by the last frame drawn.
    const Letterbox& LastLetterbox() const { return _letterbox; }
    // How many times a label was laid out and rasterised (tests check that an
    // unchanged label is not).
    int64_t TextRasterCount() const { return _textRasterCount; }
    // How many times a sprite picture was rasterised, loaded or generated.
    int64_t SpriteRasterCount() const;
    int64_t FramesDrawn() const { return _frames; }
    // What the last frame drawn asked of SDL: draw calls (copies and filled
    // rectangles) and texture switches (a copy whose texture differs from
    // the previous copy's), the two figures a batching GPU backend pays for.
    int64_t DrawCallCount() const { return _lastFrameCounts.drawCalls; }
    int64_t TextureSwitchCount() const { return _lastFrameCounts.textureSwitches; }

    struct DrawCounts {
        int64_t drawCalls = 0;
        int64_t textureSwitches = 0;
        const void* lastTexture = nullptr;
    };
    SDL_Renderer* Target() const { return _target; }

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
