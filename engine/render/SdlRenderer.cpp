#include "engine/render/SdlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/detail/BakedTextures.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/CpuTinter.h"
#include "engine/render/detail/FontCache.h"
#include "engine/render/detail/GeometryBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/SpriteTextures.h"
#include "engine/render/detail/Tint.h"
#include "engine/render/detail/TextRasterizer.h"
#include "engine/render/detail/TurnedTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// A label's picture and what it was made from.
struct TextEntry {
    uint64_t version = 0;
    float rasterScale = 0.0f;  // output pixels per local unit it was laid out at
    float wrapWidth = 0.0f;    // local units; 0 when not wrapping
    // A texture of its own, or (batched) an area of an atlas page placed in
    // `generation` of the atlas.
    SDL_Texture* texture = nullptr;
    SDL_Rect area{};
    uint64_t generation = 0;
    int width = 0;
    int height = 0;
    int64_t lastUsed = 0;
};

constexpr float kTextScaleTolerance = 0.10f;
constexpr int64_t kTextIdleFrames = 300;

bool UnderCanvas(const GameObject& object) {
    for (const Transform* t = &object.transform; t; t = t->Parent()) {
        if (t->gameObject->GetComponent<Canvas>()) return true;
    }
    return false;
}

bool Live(const Behaviour& b) { return b.IsEnabled() && !b.IsDestroying(); }

// A world picture to draw, in the order the frame draws them.
struct WorldItem {
    int order;
    float z;
    size_t seen;  // creation order among the frame's items: the last tie-break
    const SpriteRenderer* sprite;
    const ParticleSystem* particles;
};

// The copies a software renderer draws instead of turning, tinting or
// stretching a texture each frame (all null on a GPU).
struct Prepared {
    TurnedTextures* turned;
    BakedTextures* baked;
    CpuTinter* tinter;
    // The surface the renderer draws into, when known: plain blended copies
    // are blended into it directly.
    SDL_Surface* output;
    // Batched: every draw joins this instead (the others are then null).
    GeometryBatch* batch;
};

bool IsSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool UsesBatches(SDL_Renderer* r, const SdlRenderer::Options& options) {
    return options.drawing == SdlRenderer::Drawing::Batched ||
           (options.drawing == SdlRenderer::Drawing::Auto && !IsSoftware(r));
}

// A batched renderer's atlas: pages large enough that a late battle's
// sprites and labels share one or two, so consecutive draws share a texture;
// 2048 is a side every WebGL offers, and four such pages are 64 MB at most.
SpriteTextures::Atlas AtlasFor(SDL_Renderer* r, const SdlRenderer::Options& options) {
    if (!UsesBatches(r, options)) return {};
    SDL_RendererInfo info{};
    int side = 2048;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
        if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
    }
    if (options.atlasPagePixels > 0) side = options.atlasPagePixels;
    return {side, std::min(512, side - 2), 4, true};
}

}  // namespace

struct SdlRenderer::Caches {
    Caches(SDL_Renderer* r, const Options& options)
        : sprites(r, AtlasFor(r, options)), text(fonts), tinter(r), turned(r), baked(r), batch(r) {
        batched = UsesBatches(r, options);
        // Only SDL's software renderer turns, tints or stretches a copy in
        // slow general code; a GPU does it for free. Batched, every draw is
        // geometry and none of the copies is made.
        software = IsSoftware(r) && !batched;
        sprites.SetOnFree([this](SDL_Texture* t) {
            // The batch may hold quads of it.
            batch.Flush();
            turned.Forget(t);
            baked.Forget(t);
            tinter.Forget(t);
        });
        if (software) {
            sprites.SetOnMade([this](const Picture& p, SDL_Surface* pixels) { tinter.Keep(p.texture, p.area, pixels); });
            turned.SetOnMade([this](SDL_Texture* t) { tinter.KeepTarget(t); });
            // Baked copies too, so they are blended straight into a known output.
            baked.SetOnMade([this](SDL_Texture* t) { tinter.KeepTarget(t); });
            baked.SetOnFree([this](SDL_Texture* t) { tinter.Forget(t); });
            turned.SetOnFree([this](SDL_Texture* t) {
                baked.Forget(t);
                tinter.Forget(t);
            });
        }
    }
    Prepared Copies() {
        if (batched) return {nullptr, nullptr, nullptr, nullptr, &batch};
        if (!software) return {nullptr, nullptr, nullptr, nullptr, nullptr};
        return {&turned, &baked, &tinter, output, nullptr};
    }
    ~Caches() {
        ClearTexts();
        // The sprites' textures outlive the other caches.
        sprites.SetOnFree({});
        sprites.SetOnMade({});
        turned.SetOnMade({});
        turned.SetOnFree({});
        baked.SetOnMade({});
        baked.SetOnFree({});
    }

    void ClearTexts() {
        for (auto& [label, entry] : texts) DestroyText(entry);
        texts.clear();
    }
    void DestroyText(const TextEntry& entry) {
        if (!entry.texture) return;
        if (batched) {
            // Gone already when the atlas started over since.
            if (entry.generation == sprites.Generation()) {
                sprites.FreeLabel(Picture{entry.texture, entry.area, 1.0f, 1.0f, entry.width, entry.height, false});
            }
            return;
        }
        turned.Forget(entry.texture);
        baked.Forget(entry.texture);
        SDL_DestroyTexture(entry.texture);
    }

    SpriteTextures sprites;
    FontCache fonts;
    TextRasterizer text;
    // By the label's id, never its address: a label made where a removed
    // one lived must not find the removed one's picture.
    std::unordered_map<ObjectId, TextEntry> texts;
    // Before the turned copies, which give it their pixels.
    CpuTinter tinter;
    TurnedTextures turned;
    BakedTextures baked;
    // Refilled every frame; kept so drawing does not allocate.
    std::vector<WorldItem> worldItems;
    GeometryBatch batch;
    bool software = false;
    bool batched = false;
    SDL_Surface* output = nullptr;
};

namespace {

// Copies `area` of `texture` into `dst` with the tint applied by SDL.
void Copy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* area, const SDL_FRect& dst, Tint tint,
          SDL_BlendMode blend) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_RenderCopyF(r, texture, area, &dst);
}

// `dst` moved to whole pixels at the size (w x h), about the same centre.
SDL_FRect OnWholePixels(const SDL_FRect& dst, int w, int h) {
    const float cx = dst.x + dst.w * 0.5f;
    const float cy = dst.y + dst.h * 0.5f;
    return {std::round(cx - static_cast<float>(w) * 0.5f), std::round(cy - static_cast<float>(h) * 0.5f),
            static_cast<float>(w), static_cast<float>(h)};
}

// Software renderers drawing into a known surface: `area` of `texture`,
// tinted and drawn at (w x h) at `dst` (on whole pixels), blended straight
// into the surface as SDL would blend it (or, resized, as it would blend
// the prepared copy), but in one pass and four pixels at a time. False when
// it cannot (another target, a picture not kept).
bool BlendDirect(const Prepared& copies, SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect& area,
                 const SDL_FRect& dst, int w, int h, Tint tint) {
    if (!copies.output || SDL_GetRenderTarget(r) != nullptr) return false;
    SDL_Rect clip{0, 0, copies.output->w, copies.output->h};
    if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &clip);
    // Whatever SDL still holds is drawn first, so the order stays.
    SDL_RenderFlush(r);
    return copies.tinter->BlendInto(*copies.output, clip, texture, area, static_cast<int>(dst.x),
                                    static_cast<int>(dst.y), w, h, tint);
}

bool BlendDirect(const Prepared& copies, SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect& area,
                 const SDL_FRect& dst, Tint tint) {
    return BlendDirect(copies, r, texture, area, dst, area.w, area.h, tint);
}

// Software renderers only: `area` of `texture` tinted and resized to `dst`
// from a baked copy (the same draw as the last frame's) or tinted on the
// CPU (one that changes every frame), drawn with a plain copy or blended
// straight into a known output. False when neither can, and the caller
// draws it through SDL.
bool CopyPrepared(const Prepared& copies, SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect& area,
                  const SDL_FRect& dst, Tint tint, SDL_BlendMode blend) {
    const int w = static_cast<int>(std::lround(dst.w));
    const int h = static_cast<int>(std::lround(dst.h));
    const SDL_FRect at = OnWholePixels(dst, w, h);
    SDL_Texture* baked = blend == SDL_BLENDMODE_BLEND ? copies.baked->Get(texture, area, w, h, tint) : nullptr;
    if (baked) {
        if (!BlendDirect(copies, r, baked, {0, 0, w, h}, at, {})) Copy(r, baked, nullptr, at, {}, blend);
        return true;
    }
    if (blend == SDL_BLENDMODE_BLEND && BlendDirect(copies, r, texture, area, at, w, h, tint)) return true;
    const CpuTinter::Ready ready = copies.tinter->Prepare(texture, area, w, h, tint);
    if (!ready.texture) return false;
    Copy(r, ready.texture, &ready.area, at, {}, blend);
    return true;
}

// Whether a draw into `dst`, turned by `degrees` about its centre, lands
// wholly outside the renderer's clip (the view, or a mask): such a draw
// shows nothing, and skipping it also spares the tinted, stretched or turned
// copy it would first make.
bool OutsideClip(SDL_Renderer* r, const SDL_FRect& dst, float degrees) {
    if (!SDL_RenderIsClipEnabled(r)) return false;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r, &clip);
    const float cx = dst.x + dst.w * 0.5f;
    const float cy = dst.y + dst.h * 0.5f;
    // A turned picture stays within the circle through its corners; one
    // pixel more for the snap to whole pixels.
    const float reachX = (degrees == 0.0f ? dst.w * 0.5f : 0.5f * std::hypot(dst.w, dst.h)) + 1.0f;
    const float reachY = (degrees == 0.0f ? dst.h * 0.5f : 0.5f * std::hypot(dst.w, dst.h)) + 1.0f;
    return cx + reachX < static_cast<float>(clip.x) || cx - reachX > static_cast<float>(clip.x + clip.w) ||
           cy + reachY < static_cast<float>(clip.y) || cy - reachY > static_cast<float>(clip.y + clip.h);
}

// Adds `area` of `texture` drawn into `dst` to the batch: turned `angle`
// degrees clockwise (on the y-down output) about `pivot` (relative to the
// destination's top left; nullptr: its centre) and mirrored as asked, with
// the corners SDL_RenderCopyExF would give it.
void Queue(GeometryBatch& batch, SDL_Texture* texture, const SDL_Rect& area, const SDL_FRect& dst, double angle,
           const SDL_FPoint* pivot, bool flipX, bool flipY, Tint tint, SDL_BlendMode blend) {
    int tw = 0;
    int th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
    float u0 = static_cast<float>(area.x) / static_cast<float>(tw);
    float v0 = static_cast<float>(area.y) / static_cast<float>(th);
    float u1 = static_cast<float>(area.x + area.w) / static_cast<float>(tw);
    float v1 = static_cast<float>(area.y + area.h) / static_cast<float>(th);
    // Mirrored by the texture coordinates, so the corners stay in their
    // order and the diagonal runs from the top left as in every other quad.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const SDL_FPoint uv[4]{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_FPoint xy[4]{{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    if (std::fmod(angle, 360.0) != 0.0) {
        const SDL_FPoint centre = pivot ? SDL_FPoint{dst.x + pivot->x, dst.y + pivot->y}
                                        : SDL_FPoint{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
        const float radians = static_cast<float>(std::numbers::pi * angle / 180.0);
        const float s = std::sin(radians);
        const float c = std::cos(radians);
        for (SDL_FPoint& p : xy) {
            const float dx = p.x - centre.x;
            const float dy = p.y - centre.y;
            p = {(c * dx - s * dy) + centre.x, (s * dx + c * dy) + centre.y};
        }
    }
    batch.Add(texture, blend, xy, uv, SDL_Color{tint.r, tint.g, tint.b, tint.a});
}

// Draws `picture` (or its `crop`, a part of its area) into `dst` (output
// pixels), turned `degrees` counter-clockwise as seen on screen, about
// `pivot` (relative to the destination's top left; nullptr: its centre).
// On the software renderer, turned, tinted and stretched draws come from
// prepared copies drawn plainly, SDL's fast path.
void Blit(SdlRenderer::DrawCounts& counts, const Prepared& copies, SDL_Renderer* r, const Picture& picture,
          const SDL_Rect* crop, SDL_FRect dst, float degrees, const SDL_FPoint* pivot, bool flipX, bool flipY,
          Color color, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
    SDL_Texture* texture = picture.texture;
    if (!texture || dst.w <= 0.0f || dst.h <= 0.0f) return;
    const Tint tint = Tint::Of(color);
    if (tint.a == 0) return;
    if (!pivot && OutsideClip(r, dst, degrees)) return;
    const SDL_Rect area = crop ? *crop : picture.area;
    const bool whole = crop == nullptr;
    const bool software = copies.baked != nullptr;
    if (copies.batch) {
        // Where SDL would have copied it (on whole pixels when drawn at its
        // own size, as below), so the picture is the one a copy draws.
        if (degrees == 0.0f && !flipX && !flipY && whole && std::abs(dst.w - static_cast<float>(area.w)) < 1.0f &&
            std::abs(dst.h - static_cast<float>(area.h)) < 1.0f) {
            dst = OnWholePixels(dst, area.w, area.h);
        }
        Queue(*copies.batch, texture, area, dst, -static_cast<double>(degrees), pivot, flipX, flipY, tint, blend);
        return;
    }
    ++counts.drawCalls;
    if (texture != counts.lastTexture) ++counts.textureSwitches;
    counts.lastTexture = texture;

    if (degrees == 0.0f && !flipX && !flipY) {
        // Pictures are made at about the size they are shown; one within a
        // pixel of it is drawn at exactly its own size, on whole pixels, so
        // the software renderer copies it row by row instead of stretching
        // it (much faster, and no visible change).
        const bool exact = whole && std::abs(dst.w - static_cast<float>(area.w)) < 1.0f &&
                           std::abs(dst.h - static_cast<float>(area.h)) < 1.0f;
        if (exact) dst = OnWholePixels(dst, area.w, area.h);
        // An opaque picture drawn untinted is written, not blended.
        const bool write = tint.IsWhite() && blend == SDL_BLENDMODE_BLEND && picture.opaque;
        if (software && exact && !write && blend == SDL_BLENDMODE_BLEND) {
            // A tint that holds from frame to frame is drawn from its baked copy.
            SDL_Texture* baked = tint.IsWhite() || !copies.output ? nullptr : copies.baked->Get(texture, area, area.w, area.h, tint);
            if (baked && BlendDirect(copies, r, baked, {0, 0, area.w, area.h}, dst, {})) return;
            if (BlendDirect(copies, r, texture, area, dst, tint)) return;
        }
        if (software && whole && (!tint.IsWhite() || !exact) &&
            CopyPrepared(copies, r, texture, area, dst, tint, blend)) {
            return;
        }
        Copy(r, texture, &area, dst, tint, write ? SDL_BLENDMODE_NONE : blend);
        return;
    }

    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down screen; the game turns counter-clockwise.
    const double screenDegrees = -static_cast<double>(degrees);
    const TurnedTextures::Turned t = copies.turned && whole && !pivot
                                         ? copies.turned->Get(texture, area, dst.w, dst.h, screenDegrees, flip)
                                         : TurnedTextures::Turned{};
    if (!t.texture) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_RenderCopyExF(r, texture, &area, &dst, screenDegrees, pivot, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // The turned box, scaled as the picture is, about the same centre; a
    // copy made within a pixel of the drawn size is drawn at its own size on
    // whole pixels, as an unturned one is.
    const bool ownSize = std::abs(dst.w - static_cast<float>(t.sourceWidth)) < 1.0f &&
                         std::abs(dst.h - static_cast<float>(t.sourceHeight)) < 1.0f;
    const float w = static_cast<float>(t.width) * (ownSize ? 1.0f : dst.w / static_cast<float>(t.sourceWidth));
    const float h = static_cast<float>(t.height) * (ownSize ? 1.0f : dst.h / static_cast<float>(t.sourceHeight));
    SDL_FRect at{dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
    if (ownSize) at = OnWholePixels(at, t.width, t.height);
    if (ownSize && blend == SDL_BLENDMODE_BLEND && BlendDirect(copies, r, t.texture, {0, 0, t.width, t.height}, at, tint)) {
        return;
    }
    // A fading, popping spark: tinted and resized on the CPU.
    const SDL_Rect turnedArea{0, 0, t.width, t.height};
    if ((!tint.IsWhite() || !ownSize) && CopyPrepared(copies, r, t.texture, turnedArea, at, tint, blend)) return;
    Copy(r, t.texture, nullptr, at, tint, blend);
}

SDL_FRect Centred(Vec2 centre, Vec2 size) { return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y}; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, SDL_Surface* output) : SdlRenderer(target, output, Options{}) {}

SdlRenderer::SdlRenderer(SDL_Renderer* target, SDL_Surface* output, Options options)
    : _target(target), _caches(std::make_unique<Caches>(target, options)) {
    if (_caches->software) _caches->output = output;
    SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

int64_t SdlRenderer::SpriteRasterCount() const { return _caches->sprites.RasterCount(); }

bool SdlRenderer::Batched() const { return _caches->batched; }

size_t SdlRenderer::AtlasPageCount() const { return _caches->sprites.PageCount(); }

void SdlRenderer::ClearCaches() {
    _caches->batch.Flush();
    _caches->ClearTexts();
    _caches->sprites.Clear();
    _caches->turned.Clear();
    _caches->baked.Clear();
    _caches->tinter.Clear();
    _caches->fonts.Clear();
}

void SdlRenderer::OnRender() {
    DrawFrame();
    SDL_RenderPresent(_target);
}

void SdlRenderer::DrawFrame() {
    int ow = 0;
    int oh = 0;
    if (SDL_GetRendererOutputSize(_target, &ow, &oh) != 0) return;
    _letterbox = Letterbox::Fit(ow, oh);

    _counts = DrawCounts{};
    GeometryBatch& batch = _caches->batch;
    batch.Flush();
    batch.ResetCounts();
    SDL_RenderSetClipRect(_target, nullptr);
    // Nothing spills into the bars: a sprite half off screen is cut at the edge.
    const SDL_Rect view{static_cast<int>(std::lround(_letterbox.offsetX)),
                        static_cast<int>(std::lround(_letterbox.offsetY)),
                        static_cast<int>(std::lround(_letterbox.ViewWidth())),
                        static_cast<int>(std::lround(_letterbox.ViewHeight()))};
    Camera* camera = World::HasCurrent() ? Camera::Main() : nullptr;
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    // Without bars the background covers the whole output: one clear in its
    // colour instead of black and then the background over all of it.
    const bool bars = view.x > 0 || view.y > 0 || view.x + view.w < ow || view.y + view.h < oh;
    if (bars || ow <= 0 || oh <= 0) {
        SDL_SetRenderDrawColor(_target, 0, 0, 0, 255);
    } else {
        SDL_SetRenderDrawColor(_target, Tint::Byte(bg.r), Tint::Byte(bg.g), Tint::Byte(bg.b), 255);
    }
    SDL_RenderClear(_target);
    if (ow <= 0 || oh <= 0) return;

    SDL_RenderSetClipRect(_target, &view);
    if (bars && _caches->batched) {
        const Picture white = _caches->sprites.White();
        const SDL_FRect all{static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.w),
                            static_cast<float>(view.h)};
        if (white) {
            Queue(batch, white.texture, white.area, all, 0.0, nullptr, false, false, Tint::Of({bg.r, bg.g, bg.b, 1.0f}),
                  SDL_BLENDMODE_BLEND);
        }
    } else if (bars) {
        SDL_SetRenderDrawColor(_target, Tint::Byte(bg.r), Tint::Byte(bg.g), Tint::Byte(bg.b), 255);
        // Opaque: written, not blended, which the software renderer does many
        // times faster over the whole screen.
        SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(_target, &view);
        SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_BLEND);
    }
    ++_counts.drawCalls;

    if (World::HasCurrent()) {
        if (camera) DrawWorld(*camera);
        for (const auto& object : World::Current().Objects()) {
            const GameObject& o = *object;
            if (o.transform.Parent() || o.IsDestroying() || !o.ActiveInHierarchy()) continue;
            const Canvas* canvas = o.GetComponent<Canvas>();
            if (canvas && canvas->IsEnabled()) DrawCanvasTree(o);
        }
    }
    if (_caches->batched) {
        batch.Flush();
        _counts.drawCalls = batch.Calls();
        _counts.textureSwitches = batch.TextureSwitches();
    }
    SDL_RenderSetClipRect(_target, nullptr);
    _lastFrameCounts = _counts;

    // Forget labels that were not drawn for a while (destroyed or hidden).
    ++_frames;
    if (_frames % 60 == 0) {
        for (auto it = _caches->texts.begin(); it != _caches->texts.end();) {
            if (_frames - it->second.lastUsed > kTextIdleFrames) {
                _caches->DestroyText(it->second);
                it = _caches->texts.erase(it);
            } else {
                ++it;
            }
        }
    }
    _caches->sprites.EndFrame();
    // A texture freed may be followed by another at its address.
    _caches->turned.EndFrame();
    _caches->baked.EndFrame();
    _caches->tinter.EndFrame();
}

void SdlRenderer::DrawWorld(const Camera& camera) {
    std::vector<WorldItem>& items = _caches->worldItems;
    items.clear();
    for (const auto& object : World::Current().Objects()) {
        const GameObject& o = *object;
        if (o.IsDestroying() || !o.ActiveInHierarchy()) continue;
        bool checkedCanvas = false;
        for (const auto& c : o.Components()) {
            const SpriteRenderer* sr = dynamic_cast<const SpriteRenderer*>(c.get());
            const ParticleSystem* ps = sr ? nullptr : dynamic_cast<const ParticleSystem*>(c.get());
            if (sr ? !(sr->sprite && Live(*sr)) : !(ps && Live(*ps) && ps->ParticleCount() > 0)) continue;
            if (!checkedCanvas) {
                if (UnderCanvas(o)) break;
                checkedCanvas = true;
            }
            const float z = o.transform.Position().z;
            items.push_back(sr ? WorldItem{sr->sortingOrder, z, items.size(), sr, nullptr}
                               : WorldItem{ps->sortingOrder, z, items.size(), nullptr, ps});
        }
    }
    // Objects come in creation order, which settles a tie.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seen < b.seen;
    });
    for (const WorldItem& item : items) {
        if (item.sprite) {
            DrawSprite(*item.sprite, camera);
        } else {
            DrawParticles(*item.particles, camera);
        }
    }
}

void SdlRenderer::DrawSprite(const SpriteRenderer& sr, const Camera& camera) {
    // Faded out (a spark at the end of its fade): nothing to draw, and no
    // picture to look up.
    if (Tint::Of(sr.color).a == 0) return;
    const Transform& t = *sr.transform;
    const Vec3 scale = t.LossyScale();
    const float toPixels = camera.PixelsPerUnit() * _letterbox.scale;
    const Vec2 worldSize = sr.WorldSize();
    const Vec2 size{std::abs(worldSize.x * scale.x) * toPixels, std::abs(worldSize.y * scale.y) * toPixels};
    if (size.x < 0.5f || size.y < 0.5f) return;
    const Vec2 centre = _letterbox.CanvasToOutput(camera.WorldToScreenPoint(t.Position()).XY());
    const float reach = std::max(size.x, size.y);
    if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > static_cast<float>(_letterbox.outputWidth) ||
        centre.y - reach > static_cast<float>(_letterbox.outputHeight)) {
        return;
    }
    const Picture picture = _caches->sprites.Get(*sr.sprite, size.x, size.y);
    if (!picture) return;
    // Only the picture's area is drawn; its cut-off margins were empty.
    const Vec2 kept{size.x * picture.keepX, size.y * picture.keepY};
    Blit(_counts, _caches->Copies(), _target, picture, nullptr, Centred(centre, kept), t.Rotation(), nullptr,
         sr.flipX != (scale.x < 0.0f), scale.y < 0.0f, sr.color);
}

void SdlRenderer::DrawParticles(const ParticleSystem& ps, const Camera& camera) {
    const float toPixels = camera.PixelsPerUnit() * _letterbox.scale;
    const SDL_BlendMode blend = ps.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const float aspect = ps.sprite && ps.sprite->size.x > 0.0f ? ps.sprite->size.y / ps.sprite->size.x : 1.0f;
    const float ow = static_cast<float>(_letterbox.outputWidth);
    const float oh = static_cast<float>(_letterbox.outputHeight);
    for (const ParticleSystem::Particle& p : ps.Particles()) {
        const float d = p.size * p.sizeFactor * toPixels;
        if (d < 0.5f || p.color.a <= 0.0f) continue;
        const Vec2 size{d, d * aspect};
        const Vec2 centre = _letterbox.CanvasToOutput(camera.WorldToScreenPoint(p.position).XY());
        if (centre.x + d < 0 || centre.y + d < 0 || centre.x - d > ow || centre.y - d > oh) continue;
        const Picture picture =
            ps.sprite ? _caches->sprites.Get(*ps.sprite, size.x, size.y) : _caches->sprites.SoftDot(d);
        if (!picture) continue;
        const Vec2 kept{size.x * picture.keepX, size.y * picture.keepY};
        Blit(_counts, _caches->Copies(), _target, picture, nullptr, Centred(centre, kept), p.rotation, nullptr, false,
             false, p.color, blend);
    }
}

void SdlRenderer::DrawCanvasTree(const GameObject& object) {
    if (object.IsDestroying() || !object.ActiveInHierarchy()) return;
    const RectMask* mask = nullptr;
    // A button shows whether it is held or refused on its own picture.
    const auto* button = object.GetComponent<Button>();
    const Color tint = button && Live(*button) ? button->CurrentTint() : Color::White();
    for (const auto& c : object.Components()) {
        if (!Live(*c)) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            const Color& own = image->color;
            DrawImage(*image, {own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a});
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            DrawText(*text);
        } else if (const auto* m = dynamic_cast<const RectMask*>(c.get())) {
            mask = m;
        }
    }
    // A scrolling list's rows show only inside its viewport.
    SDL_Rect outer{};
    const bool clipping = mask != nullptr;
    if (clipping) {
        SDL_RenderGetClipRect(_target, &outer);
        const UiRect r = UiRect::Of(object.transform);
        const Vec2 a = _letterbox.CanvasToOutput({r.Left(), r.Top()});
        const Vec2 b = _letterbox.CanvasToOutput({r.Right(), r.Bottom()});
        const SDL_Rect maskRect{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                                static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
        SDL_Rect inner{};
        if (!SDL_IntersectRect(&outer, &maskRect, &inner)) return;
        // What was batched before is drawn with the clip it was asked under.
        _caches->batch.Flush();
        SDL_RenderSetClipRect(_target, &inner);
    }
    for (const Transform* child : object.transform.Children()) DrawCanvasTree(*child->gameObject);
    if (clipping) {
        _caches->batch.Flush();
        SDL_RenderSetClipRect(_target, &outer);
    }
}

void SdlRenderer::DrawImage(const Image& image, const Color& color) {
    if (color.a <= 0.0f) return;
    const Transform& t = *image.transform;
    const Vec3 scale = t.LossyScale();
    const Vec2 size{std::abs(t.size.x * scale.x) * _letterbox.scale, std::abs(t.size.y * scale.y) * _letterbox.scale};
    if (size.x < 0.5f || size.y < 0.5f) return;
    const Vec2 centre = _letterbox.CanvasToOutput(t.Position().XY());

    const Picture picture =
        image.sprite ? _caches->sprites.Get(*image.sprite, size.x, size.y) : _caches->sprites.White();
    if (!picture) return;
    SDL_FRect dst = Centred(centre, size);
    const bool flipX = scale.x < 0.0f;
    const bool flipY = scale.y < 0.0f;

    const bool whole = image.fillMethod == Image::FillMethod::None || image.fillAmount >= 1.0f;
    if (whole && !image.sprite && t.Rotation() == 0.0f && !_caches->batched) {
        // A plain rectangle is filled rather than stretched from the white
        // texture: the software renderer fills many times faster than it
        // scales and tints, and an opaque one is written without blending.
        const uint8_t alpha = Tint::Byte(color.a);
        if (alpha == 0) return;
        SDL_SetRenderDrawColor(_target, Tint::Byte(color.r), Tint::Byte(color.g), Tint::Byte(color.b), alpha);
        if (alpha == 255) SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(_target, &dst);
        if (alpha == 255) SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_BLEND);
        ++_counts.drawCalls;
        return;
    }
    if (whole) {
        const Vec2 kept{size.x * picture.keepX, size.y * picture.keepY};
        Blit(_counts, _caches->Copies(), _target, picture, nullptr, Centred(centre, kept), t.Rotation(), nullptr,
             flipX, flipY, color);
        return;
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    // The fill is a share of the whole picture, cut-off margins included:
    // `full` is where the whole picture would be drawn, in picture pixels
    // scaled by (sx, sy).
    const SDL_FRect full = dst;
    const float sx = full.w / static_cast<float>(picture.fullWidth);
    const float sy = full.h / static_cast<float>(picture.fullHeight);
    const int mx = (picture.fullWidth - picture.area.w) / 2;
    const int my = (picture.fullHeight - picture.area.h) / 2;
    SDL_Rect src = picture.area;
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        const int keep = static_cast<int>(std::lround(static_cast<float>(picture.fullWidth) * fill)) - mx;
        if (keep <= 0) return;
        src.w = std::min(keep, picture.area.w);
        dst = {full.x + static_cast<float>(mx) * sx, full.y + static_cast<float>(my) * sy,
               static_cast<float>(src.w) * sx, static_cast<float>(src.h) * sy};
    } else {
        const int keep = static_cast<int>(std::lround(static_cast<float>(picture.fullHeight) * fill)) - my;
        if (keep <= 0) return;
        src.h = std::min(keep, picture.area.h);
        src.y = picture.area.y + picture.area.h - src.h;
        dst = {full.x + static_cast<float>(mx) * sx, full.y + full.h - static_cast<float>(my + src.h) * sy,
               static_cast<float>(src.w) * sx, static_cast<float>(src.h) * sy};
    }
    // The kept part turns about the whole rectangle's centre, as the bar would.
    const SDL_FPoint pivot{full.x + full.w * 0.5f - dst.x, full.y + full.h * 0.5f - dst.y};
    Blit(_counts, _caches->Copies(), _target, picture, &src, dst, t.Rotation(), &pivot, flipX, flipY, color);
}

std::optional<Vec2> SdlRenderer::LastLabelSize(const Text& text) const {
    const auto it = _caches->texts.find(text.Id());
    if (it == _caches->texts.end()) return std::nullopt;
    const TextEntry& entry = it->second;
    if (entry.lastUsed != _frames - 1 || !entry.texture || entry.rasterScale <= 0.0f) return std::nullopt;
    return Vec2{static_cast<float>(entry.width) / entry.rasterScale,
                static_cast<float>(entry.height) / entry.rasterScale};
}

void SdlRenderer::DrawText(const Text& text) {
    const Transform& t = *text.transform;
    const Vec3 scale = t.LossyScale();
    const float sx = std::abs(scale.x);
    const float sy = std::abs(scale.y);
    const float rasterScale = _letterbox.scale * sy;  // output pixels per local unit
    if (rasterScale <= 1e-4f || sx <= 1e-4f || text.GetText().empty()) return;
    const float wrapWidth = text.Wraps() ? t.size.x : 0.0f;

    TextEntry& entry = _caches->texts[text.Id()];
    const bool placed = !_caches->batched || entry.generation == _caches->sprites.Generation();
    const bool fresh = entry.version == text.Version() && entry.wrapWidth == wrapWidth && placed &&
                       std::abs(rasterScale / entry.rasterScale - 1.0f) <= kTextScaleTolerance;
    if (!fresh) {
        _caches->DestroyText(entry);
        entry = TextEntry{};
        entry.version = text.Version();
        entry.rasterScale = rasterScale;
        entry.wrapWidth = wrapWidth;
        ++_textRasterCount;
        if (SDL_Surface* surface = _caches->text.Rasterize(text.Runs(), rasterScale, text.GetAlignment(),
                                                           wrapWidth * rasterScale)) {
            entry.width = surface->w;
            entry.height = surface->h;
            if (_caches->batched) {
                // On a page, so labels join the sprites' batches.
                const Picture label = _caches->sprites.PlaceLabel(surface);
                entry.texture = label.texture;
                entry.area = label.area;
                entry.generation = _caches->sprites.Generation();
            } else {
                entry.texture = SDL_CreateTextureFromSurface(_target, surface);
                entry.area = {0, 0, entry.width, entry.height};
                SDL_FreeSurface(surface);
                if (entry.texture) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            }
        }
    }
    entry.lastUsed = _frames;
    if (!entry.texture) return;

    // Shown at the current scale even when laid out at a slightly different one.
    const float k = rasterScale / entry.rasterScale;
    Vec2 size{static_cast<float>(entry.width) * k * (sx / sy), static_cast<float>(entry.height) * k};
    const Vec2 centre = _letterbox.CanvasToOutput(t.Position().XY());
    const float rectWidth = t.size.x * sx * _letterbox.scale;
    // A line longer than its rectangle (a purse of two billion, a huge price)
    // is drawn smaller to fit, rather than running into its neighbours.
    if (!text.Wraps() && rectWidth > 0.0f && size.x > rectWidth) size = size * (rectWidth / size.x);
    float left = centre.x - size.x * 0.5f;
    if (text.GetAlignment() == Text::TextAlign::Left) left = centre.x - rectWidth * 0.5f;
    if (text.GetAlignment() == Text::TextAlign::Right) left = centre.x + rectWidth * 0.5f - size.x;
    const SDL_FRect dst{left, centre.y - size.y * 0.5f, size.x, size.y};
    const SDL_FPoint pivot{centre.x - left, size.y * 0.5f};
    const Picture label{entry.texture, entry.area, 1.0f, 1.0f, entry.width, entry.height, false};
    Blit(_counts, _caches->Copies(), _target, label, nullptr, dst, t.Rotation(), &pivot, scale.x < 0.0f,
         scale.y < 0.0f, Color::White());
}

}  // namespace engine
