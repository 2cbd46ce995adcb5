#pragma once

#include <cstdint>

namespace bench {

// Counts what the renderer asks of SDL while counting is on: draw calls
// (textured copies and filled rectangles) and texture switches (a textured
// copy whose texture differs from the previous textured copy's), the two
// figures a batching GPU backend would pay for. The counting wrappers around
// SDL's draw functions are defined in DrawCounter.cpp; with counting off
// they only pass the call on.
class DrawCounter {
public:
    static void Start();
    static void Stop();
    static int64_t DrawCalls();
    static int64_t TextureSwitches();
};

}  // namespace bench
