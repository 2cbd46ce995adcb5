/*
 * Rounds each frame's unscaled seconds to whole microseconds, 0.016 s to 16000, and advances the
 * house-ad provider by them.
 */
#include "engine/ads/HouseAdDriver.h"

#include "engine/ads/HouseAdProvider.h"
#include "engine/core/Time.h"

#include <chrono>
#include <cmath>

namespace engine {

void HouseAdDriver::OnFrameBegin() {
    const auto micros = std::llround(static_cast<double>(Time::unscaledDeltaTime) * 1e6);
    _provider.Advance(std::chrono::microseconds(micros));
}

}  // namespace engine
