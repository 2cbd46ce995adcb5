/*
 * Holds the process-wide clock pointer without owning it, so an installed clock must stay alive
 * until replaced.
 */
#include "engine/clock/Clock.h"

#include "engine/clock/RealClock.h"

#include <ctime>

namespace engine {

namespace {
const RealClock gRealClock;
const Clock* gCurrent = &gRealClock;
}  // namespace

const Clock& Clock::Current() { return *gCurrent; }

void Clock::SetCurrent(const Clock* clock) { gCurrent = clock ? clock : &gRealClock; }

}  // namespace engine
