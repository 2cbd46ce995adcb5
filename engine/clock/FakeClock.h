#pragma once

#include <ctime>

#include "engine/clock/Clock.h"

namespace engine {

// A clock that tests set and move by hand; local time is UTC plus a fixed
// offset, or, once UseSystemZone is on, follows the process's zone rules (TZ),
// daylight saving and all.
class FakeClock final : public Clock {
public:
    explicit FakeClock(TimePoint start = TimePoint(std::chrono::seconds(1'790'000'000)),
                       std::chrono::seconds offset = std::chrono::hours(9))
        : _now(start), _offset(offset) {}

    TimePoint NowUtc() const override { return _now; }
    std::chrono::seconds UtcOffset(TimePoint utc) const override {
        if (!_systemZone) return _offset;
        const std::time_t t = std::chrono::system_clock::to_time_t(utc);
        std::tm local{};
        localtime_r(&t, &local);
        return std::chrono::seconds(local.tm_gmtoff);
    }

    void Set(TimePoint now) { _now = now; }
    void Advance(std::chrono::system_clock::duration by) { _now += by; }
    void SetOffset(std::chrono::seconds offset) { _offset = offset; }
    void UseSystemZone(bool on) { _systemZone = on; }

private:
    TimePoint _now;
    std::chrono::seconds _offset;
    bool _systemZone = false;
};

}  // namespace engine
