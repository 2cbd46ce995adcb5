/*
 * Answers time queries from the operating system's clock and zone rules.
 */
#include "engine/clock/RealClock.h"

#include <ctime>

namespace engine {

Clock::TimePoint RealClock::NowUtc() const { return std::chrono::system_clock::now(); }

std::chrono::seconds RealClock::UtcOffset(TimePoint utc) const {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds east of UTC, so UTC+9 gives 32400.
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace engine
