#pragma once

#include "engine/render/SdlRenderer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// Draws the running world with SDL's software renderer into a 720 x 1280
// surface in memory and writes it out as a PNG or a JPEG (by the file's
// extension; others are refused). Needs no display: the video
// subsystem is never started.
class OffscreenRenderer {
public:
    static constexpr int Width = 720;
    static constexpr int Height = 1280;

    struct Pixel {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        uint8_t a = 0;
        bool operator==(const Pixel&) const = default;
    };

    // Renders the current frame to `png` (a .png, .jpg or .jpeg), with one software renderer kept for
    // every later capture (its caches stay warm).
    static bool Capture(const std::filesystem::path& png, std::string& error);
    // The renderer Capture uses, made on first use; nullptr (with a reason)
    // when SDL cannot give one.
    static OffscreenRenderer* Shared(std::string& error);
    // Frees the shared renderer (tests that change fonts, a clean exit).
    static void ReleaseShared();
    // Reads a PNG back as rows of pixels, top row first.
    static bool ReadPng(const std::filesystem::path& png, int& width, int& height, std::vector<Pixel>& pixels,
                        std::string& error);

    // How plain blended copies reach the surface: blended into it by the
    // renderer itself (the fast way), or each left to SDL's own blitter (for
    // comparing the two).
    enum class Blending { Direct, Sdl };
    // Prefer Shared(); a private instance has caches of its own.
    static std::unique_ptr<OffscreenRenderer> Create(std::string& error, Blending blending = Blending::Direct);
    // With the drawing and atlas of `options` (tests of the batching, which
    // SDL's software renderer draws too).
    static std::unique_ptr<OffscreenRenderer> Create(std::string& error, SdlRenderer::Options options);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the current state of the world into the surface.
    void Render();
    bool SavePng(const std::filesystem::path& png, std::string& error) const;
    // Render, then SavePng.
    bool SaveScreenshot(const std::filesystem::path& png, std::string& error);
    // A pixel of the last frame drawn; (0, 0) is the top left.
    Pixel PixelAt(int x, int y) const;
    SdlRenderer& Renderer() { return *_renderer; }

private:
    OffscreenRenderer() = default;

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace engine
