#pragma once

#include "engine/clock/Clock.h"

namespace engine {

// A clock that tests set and move by hand; local time is UTC plus a fixed offset.
class FakeClock final : public Clock {
public:
    explicit FakeClock(TimePoint start = TimePoint(std::chrono::seconds(1'790'000'000)),
                       std::chrono::seconds offset = std::chrono::hours(9))
        : _now(start), _offset(offset) {}

    TimePoint NowUtc() const override { return _now; }
    std::chrono::seconds UtcOffset(TimePoint) const override { return _offset; }

    void Set(TimePoint now) { _now = now; }
    void Advance(std::chrono::system_clock::duration by) { _now += by; }
    void SetOffset(std::chrono::seconds offset) { _offset = offset; }

private:
    TimePoint _now;
    std::chrono::seconds _offset;
};

}  // namespace engine
