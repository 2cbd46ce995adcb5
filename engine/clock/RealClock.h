#pragma once

#include "engine/clock/Clock.h"

namespace engine {

// The device clock and the local time zone.
class RealClock final : public Clock {
public:
    TimePoint NowUtc() const override;
    std::chrono::seconds UtcOffset(TimePoint utc) const override;
};

}  // namespace engine
