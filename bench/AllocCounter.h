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
};

}  // namespace bench
