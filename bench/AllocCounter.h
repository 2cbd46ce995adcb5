#pragma once

#include <cstdint>

namespace bench {

// Counts calls to the global operator new (every form) made by any thread
// while counting is on. The counting operators are defined in
// AllocCounter.cpp, so they replace the standard ones for the whole program.
class AllocCounter {
public:
    static void Start();
    // Stops counting and returns the allocations since Start.
    static uint64_t Stop();
    static uint64_t Count();
    // TOWNGUARD_ALLOC_TRACE set: every counted allocation prints its call
    // stack to stderr, for finding where they come from.
    static bool Tracing();
};

}  // namespace bench
