#pragma once

#include <cstdint>

namespace bench {

// Counts heap allocations of every kind (the global operator new in every
// form, malloc, calloc, realloc and the aligned ones) made while counting is
// on by the thread that started it, the frame's thread. The counting
// functions are defined in AllocCounter.cpp, so they replace the standard
// ones for the whole program.
class AllocCounter {
public:
    static void Start();
    // Stops counting and returns the allocations since Start.
    static uint64_t Stop();
    static uint64_t Count();
    // Of the allocations since Start, those made through operator new.
    static uint64_t NewCalls();
    // TOWNGUARD_ALLOC_TRACE set: every counted allocation prints its call
    // stack to stderr, for finding where they come from.
    static bool Tracing();
};

}  // namespace bench
