/*
 * Counts draw calls and texture changes by defining SDL's draw functions in the program itself.
 * Each wrapper looks up the library's function, updates the counters if counting is on, and
 * returns that function's result unchanged. The counters are plain globals without locking, shared
 * by the wrappers and DrawCounter; they keep their values after Stop, until the next Start clears
 * them.
 */
#include "DrawCounter.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

bool counting = false;
int64_t drawCalls = 0;
int64_t textureSwitches = 0;
const SDL_Texture* lastTexture = nullptr;

// Drawing textures A, A, B after Start gives three draw calls and two switches, since the first A
// is compared with null. A null texture counts as a texture too: A, null, A makes three switches.
void CountCopy(const SDL_Texture* texture) {
    if (!counting) return;
    ++drawCalls;
    if (texture != lastTexture) ++textureSwitches;
    lastTexture = texture;
}

// SDL's own definition of a function this file stands in for.
template <class F>
F Next(const char* name) {
    // RTLD_NEXT searches the libraries loaded after this program. A default lookup could find the
    // wrapper itself and recurse without end.
    void* symbol = dlsym(RTLD_NEXT, name);
    F f = nullptr;
    static_assert(sizeof f == sizeof symbol);
    // Copying the bytes avoids a direct cast from an object pointer to a function pointer; the
    // assertion above guarantees equal sizes.
    __builtin_memcpy(&f, &symbol, sizeof f);
    return f;
}

}  // namespace

namespace bench {

void DrawCounter::Start() {
    drawCalls = 0;
    textureSwitches = 0;
    lastTexture = nullptr;
    counting = true;
}

void DrawCounter::Stop() { counting = false; }
int64_t DrawCounter::DrawCalls() { return drawCalls; }
int64_t DrawCounter::TextureSwitches() { return textureSwitches; }

}  // namespace bench

// The program's definitions take the place of the shared library's for every
// call the engine makes; each counts and hands the call on.
extern "C" {

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    using Fn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
    // Looked up on the first call and kept, so later calls skip dlsym.
    static const Fn next = Next<Fn>("SDL_RenderCopyF");
    CountCopy(texture);
    return next(renderer, texture, src, dst);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                      const double angle, const SDL_FPoint* center, const SDL_RendererFlip flip) {
    using Fn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                       SDL_RendererFlip);
    static const Fn next = Next<Fn>("SDL_RenderCopyExF");
    CountCopy(texture);
    return next(renderer, texture, src, dst, angle, center, flip);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
    using Fn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
    static const Fn next = Next<Fn>("SDL_RenderCopy");
    CountCopy(texture);
    return next(renderer, texture, src, dst);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    using Fn = int (*)(SDL_Renderer*, const SDL_Rect*);
    static const Fn next = Next<Fn>("SDL_RenderFillRect");
    // A fill has no texture and leaves lastTexture alone, so A, fill, A is three draw calls but
    // one switch.
    if (counting) ++drawCalls;
    return next(renderer, rect);
}

int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
    using Fn = int (*)(SDL_Renderer*, const SDL_FRect*);
    static const Fn next = Next<Fn>("SDL_RenderFillRectF");
    if (counting) ++drawCalls;
    return next(renderer, rect);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int numVertices,
                       const int* indices, int numIndices) {
    using Fn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
    static const Fn next = Next<Fn>("SDL_RenderGeometry");
    CountCopy(texture);
    return next(renderer, texture, vertices, numVertices, indices, numIndices);
}

}  // extern "C"
