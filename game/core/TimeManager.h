#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace game {

// Wall-clock timers for the boosts: a timer is one stored end moment under a
// preference key, so it runs down while the game is closed. Nothing is kept
// in memory; every call reads the engine's clock anew.
//
// A stored moment is the decimal text of a signed 64-bit value: the low 62
// bits count 100 ns ticks since 0001-01-01 00:00:00 UTC, the top bit marks a
// local time (so the text of any present-day moment is negative, 19 digits
// after the sign). The stored ticks are UTC, so timers count real time: a
// change of zone or of daylight saving neither adds nor takes an hour, and a
// stamp reads back as the very text it was written as. Local time appears
// only where a moment is shown or handed to callers that think in it.
class TimeManager : public engine::Behaviour {
public:
    // 100 ns, the resolution of stored moments and of durations.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using LocalTime = std::chrono::local_time<Ticks>;
    using Duration = Ticks;

    // Ticks from 0001-01-01 to 1970-01-01, and of the last storable moment
    // (9999-12-31 23:59:59.9999999).
    static constexpr int64_t TicksAtUnixEpoch = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    // The single TimeManager ("TimeManager Instance<n>", survives scene loads).
    static TimeManager* Instance();

    // The current local moment from the engine's clock.
    static LocalTime Now();

    // Stores `time` as a time stamp under `key`. Moments outside years
    // 1..9999 are clamped to the nearest storable one.
    static void SaveTime(LocalTime time, std::string_view key);
    // The moment stored under `key`; now when the text is absent or empty,
    // and (logged) when it is not a readable time stamp.
    static LocalTime LoadTime(std::string_view key);
    // Extends the timer under `key` by `min` minutes; a timer that ran out
    // starts again from now.
    static void AddTime(std::string_view key, int min);
    // Time from now until the stored end; never negative.
    static Duration GetTimeLeft(std::string_view key);

    static double TotalSeconds(Duration span) { return std::chrono::duration<double>(span).count(); }

    // The time-stamp text of a moment, and back; nullopt for text that is not
    // one (not a 64-bit decimal, or a tick count past the last storable moment).
    static std::string EncodeTimeStamp(LocalTime time);
    static std::optional<LocalTime> DecodeTimeStamp(std::string_view text);
    // The same for UTC moments (ticks since 1970-01-01 UTC), which is what a
    // stamp holds: encoding what decoding gave returns the same text.
    static std::string EncodeUtcStamp(Ticks utcSinceUnixEpoch);
    static std::optional<Ticks> DecodeUtcStamp(std::string_view text);
    // "2026-09-21 13:53:20", for log lines.
    static std::string FormatTime(LocalTime time);

private:
    static Ticks NowUtc();
    // The stored end under `key` as a UTC moment; now when absent or unreadable.
    static Ticks LoadUtc(std::string_view key);
    static LocalTime ToLocal(Ticks utc);
    static Ticks ToUtc(LocalTime local);

    static inline engine::Handle<TimeManager> _instance;
};

}  // namespace game
