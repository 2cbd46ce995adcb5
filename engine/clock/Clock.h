#pragma once

#include <chrono>

namespace engine {

// The wall clock, as the game's timers read it. The game asks the current
// clock; tests install a fake one they can move.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint NowUtc() const = 0;
    // The local time's offset from UTC at the given moment.
    virtual std::chrono::seconds UtcOffset(TimePoint utc) const = 0;

    static const Clock& Current();
    // nullptr restores the real clock.
    static void SetCurrent(const Clock* clock);
};

}  // namespace engine
