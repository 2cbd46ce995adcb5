#include "game/core/TimeManager.h"

#include "engine/clock/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/core/ServiceInstance.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <system_error>

namespace game {

namespace {

using std::chrono::duration_cast;
using Ticks = TimeManager::Ticks;

constexpr uint64_t LocalBit = uint64_t{1} << 63;
constexpr uint64_t TicksMask = (uint64_t{1} << 62) - 1;

// The system clock counts nanoseconds in 64 bits, which covers only about
// 1678..2262; moments far outside are pinned to that span before asking the
// clock for an offset, instead of overflowing.
std::chrono::system_clock::time_point ToSystem(Ticks sinceUnixEpoch) {
    constexpr int64_t limit = std::chrono::duration_cast<Ticks>(std::chrono::hours(24 * 365 * 290)).count();
    const Ticks pinned{std::clamp<int64_t>(sinceUnixEpoch.count(), -limit, limit)};
    return std::chrono::system_clock::time_point(duration_cast<std::chrono::system_clock::duration>(pinned));
}

}  // namespace

TimeManager* TimeManager::Instance() {
    return ServiceInstance(
        _instance, [] { return fmt::format("TimeManager Instance{0}", engine::Random::Range(0, 1000)); },
        [](TimeManager&) {});
}

TimeManager::LocalTime TimeManager::Now() {
    const engine::Clock& clock = engine::Clock::Current();
    const auto utc = clock.NowUtc();
    const Ticks sinceEpoch = std::chrono::floor<Ticks>(utc.time_since_epoch()) + clock.UtcOffset(utc);
    return LocalTime(sinceEpoch);
}

std::string TimeManager::EncodeTimeStamp(LocalTime time) {
    const engine::Clock& clock = engine::Clock::Current();
    const Ticks offset = clock.UtcOffset(clock.NowUtc());
    const int64_t utcTicks = std::clamp<int64_t>((time.time_since_epoch() - offset).count() + TicksAtUnixEpoch, 0, MaxTicks);
    const auto encoded = static_cast<int64_t>(static_cast<uint64_t>(utcTicks) | LocalBit);
    return fmt::format("{}", encoded);
}

std::optional<TimeManager::LocalTime> TimeManager::DecodeTimeStamp(std::string_view text) {
    int64_t encoded = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, encoded);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;

    const auto bits = static_cast<uint64_t>(encoded);
    const auto ticks = static_cast<int64_t>(bits & TicksMask);
    if (ticks > MaxTicks) return std::nullopt;
    const Ticks sinceEpoch{ticks - TicksAtUnixEpoch};
    // Without the local mark the count is already wall-clock time.
    if ((bits & LocalBit) == 0) return LocalTime(sinceEpoch);
    return LocalTime(sinceEpoch + engine::Clock::Current().UtcOffset(ToSystem(sinceEpoch)));
}

std::string TimeManager::FormatTime(LocalTime time) {
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(time - day)};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), hms.hours().count(),
                       hms.minutes().count(), hms.seconds().count());
}

void TimeManager::SaveTime(LocalTime time, std::string_view key) {
    engine::Prefs::SetString(key, EncodeTimeStamp(time));
}

TimeManager::LocalTime TimeManager::LoadTime(std::string_view key) {
    // Read once a second for the auto-play clock: no copy of the text.
    const std::string_view text = engine::Prefs::PeekString(key, "");
    if (text.empty()) return Now();
    if (auto time = DecodeTimeStamp(text)) return *time;
    // A damaged or hand-edited store must not stop the game: the timer reads
    // as ending now, which is what a timer that was never started does.
    engine::Log::Warn("time stamp '{}' under {} is unreadable; reading it as now", text, key);
    return Now();
}

void TimeManager::AddTime(std::string_view key, int min) {
    engine::Log::Info("Add time {0}/{1}", key, min);
    LocalTime end = LoadTime(key);
    const LocalTime now = Now();
    engine::Log::Info("total sec left: {0}", TotalSeconds(now - end));
    // An expired timer restarts from the present instead of counting the
    // time it spent expired.
    if (now - end > Ticks::zero()) end = now;
    end += std::chrono::minutes(min);
    SaveTime(end, key);
    engine::Log::Info("timeleft {0}: {1}/{2}", key, FormatTime(Now()), FormatTime(LoadTime(key)));
}

TimeManager::Duration TimeManager::GetTimeLeft(std::string_view key) {
    // The end is read first: a timer never started reads as "now", and the
    // moment taken after it is never earlier, so it has no time left. (In one
    // expression the two calls may run in either order and leave a few
    // microseconds of auto play on a fresh install.)
    const LocalTime end = LoadTime(key);
    const LocalTime now = Now();
    const Duration left = end - now;
    return left > Duration::zero() ? left : Duration::zero();
}

}  // namespace game
