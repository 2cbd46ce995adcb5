#include "game/core/TimeManager.h"

#include "engine/clock/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/core/ServiceInstance.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace game {

namespace {

using std::chrono::duration_cast;
using Ticks = TimeManager::Ticks;

constexpr uint64_t LocalBit = uint64_t{1} << 63;

// A stamp's digits, on the stack: a reward kept in a running battle saves
// its moment without going to the heap.
struct StampText {
    std::array<char, 24> digits;
    size_t size;
    std::string_view View() const { return {digits.data(), size}; }
};

StampText StampOf(TimeManager::Ticks utcSinceUnixEpoch) {
    const int64_t ticks = std::clamp<int64_t>(
        std::clamp<int64_t>(utcSinceUnixEpoch.count(), -TimeManager::TicksAtUnixEpoch, TimeManager::MaxTicks) +
            TimeManager::TicksAtUnixEpoch,
        0, TimeManager::MaxTicks);
    const auto encoded = static_cast<int64_t>(static_cast<uint64_t>(ticks) | LocalBit);
    StampText text{};
    text.size = static_cast<size_t>(fmt::format_to_n(text.digits.data(), text.digits.size(), "{}", encoded).size);
    return text;
}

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

TimeManager::Ticks TimeManager::NowUtc() {
    return std::chrono::floor<Ticks>(engine::Clock::Current().NowUtc().time_since_epoch());
}

TimeManager::LocalTime TimeManager::ToLocal(Ticks utc) {
    return LocalTime(utc + engine::Clock::Current().UtcOffset(ToSystem(utc)));
}

TimeManager::Ticks TimeManager::ToUtc(LocalTime local) {
    // The offset that applies at the moment itself, not today's: found from a
    // first guess with today's offset, then once more from that moment.
    const engine::Clock& clock = engine::Clock::Current();
    const Ticks wall = local.time_since_epoch();
    Ticks utc = wall - clock.UtcOffset(clock.NowUtc());
    utc = wall - clock.UtcOffset(ToSystem(utc));
    return utc;
}

TimeManager::LocalTime TimeManager::Now() { return ToLocal(NowUtc()); }

std::string TimeManager::EncodeUtcStamp(Ticks utcSinceUnixEpoch) {
    return std::string(StampOf(utcSinceUnixEpoch).View());
}

std::optional<TimeManager::Ticks> TimeManager::DecodeUtcStamp(std::string_view text) {
    int64_t encoded = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, encoded);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;

    const auto bits = static_cast<uint64_t>(encoded);
    const auto ticks = static_cast<int64_t>(bits & TicksMask);
    if (ticks > MaxTicks) return std::nullopt;
    const Ticks sinceEpoch{ticks - TicksAtUnixEpoch};
    if ((bits & LocalBit) != 0) return sinceEpoch;
    // Without the local mark the count is wall-clock time, never written by
    // the game; it is read in the zone of its moment.
    return ToUtc(LocalTime(sinceEpoch));
}

std::string TimeManager::EncodeTimeStamp(LocalTime time) { return EncodeUtcStamp(ToUtc(time)); }

std::optional<TimeManager::LocalTime> TimeManager::DecodeTimeStamp(std::string_view text) {
    const auto utc = DecodeUtcStamp(text);
    if (!utc) return std::nullopt;
    return ToLocal(*utc);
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
    engine::Prefs::SetString(key, StampOf(ToUtc(time)).View());
}

TimeManager::Ticks TimeManager::LoadUtc(std::string_view key) {
    // Read once a second for the auto-play clock: no copy of the text.
    const std::string_view text = engine::Prefs::PeekString(key, "");
    if (text.empty()) return NowUtc();
    if (auto utc = DecodeUtcStamp(text)) return *utc;
    // A damaged or hand-edited store must not stop the game: the timer reads
    // as ending now, which is what a timer that was never started does.
    engine::Log::Warn("time stamp '{}' under {} is unreadable; reading it as now", text, key);
    return NowUtc();
}

TimeManager::LocalTime TimeManager::LoadTime(std::string_view key) { return ToLocal(LoadUtc(key)); }

void TimeManager::AddTime(std::string_view key, int min) {
    engine::Log::Info("Add time {0}/{1}", key, min);
    Ticks end = LoadUtc(key);
    const Ticks now = NowUtc();
    engine::Log::Info("total sec left: {0}", TotalSeconds(now - end));
    // An expired timer restarts from the present instead of counting the
    // time it spent expired.
    if (now > end) end = now;
    end += std::chrono::minutes(min);
    engine::Prefs::SetString(key, EncodeUtcStamp(end));
    engine::Log::Info("timeleft {0}: {1}/{2}", key, FormatTime(Now()), FormatTime(LoadTime(key)));
}

TimeManager::Duration TimeManager::GetTimeLeft(std::string_view key) {
    // In real time, between two UTC moments: a daylight-saving change between
    // now and the end moves neither. The end is read first: a timer never
    // started reads as "now", and the moment taken after it is never earlier.
    const Ticks end = LoadUtc(key);
    const Ticks now = NowUtc();
    const Duration left = end - now;
    return left > Duration::zero() ? left : Duration::zero();
}

}  // namespace game
