/*
 * Keeps a software SDL renderer drawing into an in-memory surface and turns its frames into image
 * files or single pixels. A capture goes from the shared instance to a render into the surface,
 * then to a converted copy saved under a temporary name and renamed. The surface, the SDL renderer
 * and the engine renderer on top are built in that order and torn down in reverse. Failures come
 * back as false or null with the reason in `error`.
 */
#include "engine/render/OffscreenRenderer.h"

#include "engine/render/ImageFormat.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

namespace {

// A function-local static, so the slot is built on first use, whichever caller comes first.
std::unique_ptr<OffscreenRenderer>& SharedSlot() {
    static std::unique_ptr<OffscreenRenderer> slot;
    return slot;
}

// Assumes four bytes per pixel, which holds because both callers pass ARGB8888 surfaces. A null
// surface or a position outside it gives (0, 0, 0, 0).
OffscreenRenderer::Pixel ReadPixel(const SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // Rows are stepped by pitch, in bytes, since a row may be padded beyond its pixels.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    uint32_t value = 0;
    std::memcpy(&value, row + x * 4, sizeof value);
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

}  // namespace

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string& error, Blending blending) {
    auto out = Create(error, SdlRenderer::Options{});
    // Replaces the engine renderer with one that is told of no output surface, which turns direct
    // blending off; the SDL renderer and surface stay.
    if (out && blending == Blending::Sdl) out->_renderer = std::make_unique<SdlRenderer>(out->_sdl, nullptr);
    return out;
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string& error, SdlRenderer::Options options) {
    // No subsystem flags: a software renderer on a surface needs no display.
    if (SDL_Init(0) != 0) {
        error = std::string("SDL_Init failed: ") + SDL_GetError();
        return nullptr;
    }
    // From here an early return lets the destructor free whatever was already made.
    std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer());
    out->_surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out->_surface) {
        error = std::string("cannot create the screenshot surface: ") + SDL_GetError();
        return nullptr;
    }
    out->_sdl = SDL_CreateSoftwareRenderer(out->_surface);
    if (!out->_sdl) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    out->_renderer = std::make_unique<SdlRenderer>(out->_sdl, out->_surface, options);
    return out;
}

OffscreenRenderer::~OffscreenRenderer() {
    _renderer.reset();  // its textures belong to _sdl
    if (_sdl) SDL_DestroyRenderer(_sdl);
    // Last, because the SDL renderer draws into this surface.
    if (_surface) SDL_FreeSurface(_surface);
}

OffscreenRenderer* OffscreenRenderer::Shared(std::string& error) {
    auto& slot = SharedSlot();
    // A failed attempt leaves the slot empty, so the next call tries again.
    if (!slot) slot = Create(error);
    return slot.get();
}

// Pointers obtained from Shared dangle after this; the next Shared builds a new instance.
void OffscreenRenderer::ReleaseShared() { SharedSlot().reset(); }

bool OffscreenRenderer::Capture(const std::filesystem::path& png, std::string& error) {
    OffscreenRenderer* r = Shared(error);
    return r && r->SaveScreenshot(png, error);
}

void OffscreenRenderer::Render() { _renderer->DrawFrame(); }

bool OffscreenRenderer::SavePng(const std::filesystem::path& png, std::string& error) const {
    const std::optional<ImageFormat> format = ImageFormatFor(png);
    if (!format) {
        error = UnsupportedImageMessage(png);
        return false;
    }
    // A folder that is not there is a mistyped path, not a request to make one.
    if (std::error_code ec; png.has_parent_path() && !std::filesystem::is_directory(png.parent_path(), ec)) {
        error = "cannot write " + png.string() + ": the folder " + png.parent_path().string() + " does not exist";
        return false;
    }
    // The frame is opaque; an RGB file is smaller and reads the same everywhere.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        error = std::string("cannot convert the frame: ") + SDL_GetError();
        return false;
    }
    // Written aside and renamed, so whoever watches for the file never reads
    // half of it.
    constexpr int JpegQuality = 92;
    // "shot.jpg" is written as "shot.jpg.part" in the same folder, so the rename stays within one
    // file system. The format was taken from the final name, as ".part" says nothing about it.
    const std::filesystem::path part = png.string() + ".part";
    const int rc = *format == ImageFormat::Jpeg ? IMG_SaveJPG(rgb, part.string().c_str(), JpegQuality)
                                                : IMG_SavePNG(rgb, part.string().c_str());
    SDL_FreeSurface(rgb);
    std::error_code ec;
    if (rc == 0) std::filesystem::rename(part, png, ec);
    if (rc != 0 || ec) {
        // Built before the clean-up below, which reuses `ec` and would overwrite the rename's
        // reason.
        error = "cannot write " + png.string() + ": " + (rc != 0 ? std::string(IMG_GetError()) : ec.message());
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

bool OffscreenRenderer::SaveScreenshot(const std::filesystem::path& png, std::string& error) {
    Render();
    return SavePng(png, error);
}

OffscreenRenderer::Pixel OffscreenRenderer::PixelAt(int x, int y) const { return ReadPixel(_surface, x, y); }

// On failure `width`, `height` and `pixels` are left untouched.
bool OffscreenRenderer::ReadPng(const std::filesystem::path& png, int& width, int& height, std::vector<Pixel>& pixels,
                                std::string& error) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) {
        error = "cannot read " + png.string() + ": " + IMG_GetError();
        return false;
    }
    // Brings whatever layout the file had to the four-byte pixels ReadPixel expects.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        error = std::string("cannot convert ") + png.string() + ": " + SDL_GetError();
        return false;
    }
    width = argb->w;
    height = argb->h;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Row by row: in a picture 720 wide, x = 5, y = 2 lands at index 2 * 720 + 5 = 1445.
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y * width + x)] = ReadPixel(argb, x, y);
    }
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace engine
