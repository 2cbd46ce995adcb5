#include "game/core/TimeManager.h"

#include "game/core/CoreTestFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Consts.h"
#include "game/core/SavedStateCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <limits>
#include <string>

namespace game::coretest {
namespace {

using namespace std::chrono_literals;
using Ticks = TimeManager::Ticks;

class TimeManagerTest : public CoreTest {
protected:
    static constexpr const char* Key = Consts::Key_AutoPlayTimeLeft;

    std::string Stored() const { return engine::Prefs::GetString(Key, ""); }
};

TEST_F(TimeManagerTest, StampIsUtcTicksWithTheLocalBit) {
    clock.Set(engine::Clock::TimePoint(std::chrono::seconds(1'790'000'000) + 1234567ns));
    clock.SetOffset(9h);
    TimeManager::SaveTime(TimeManager::Now(), Key);

    // 100 ns ticks of UTC since 0001-01-01, top bit set; the local offset is
    // taken off before encoding.
    const int64_t utcTicks = 1'790'000'000LL * 10'000'000 + 12345 + TimeManager::TicksAtUnixEpoch;
    const int64_t expected = std::numeric_limits<int64_t>::min() + utcTicks;
    const std::string text = Stored();
    EXPECT_EQ(text, std::to_string(expected));
    ASSERT_EQ(text[0], '-');
    EXPECT_EQ(text.size(), 20u);
    EXPECT_EQ(text.find_first_not_of("0123456789", 1), std::string::npos);
}

TEST_F(TimeManagerTest, MomentsRoundTripAndFollowTheOffset) {
    clock.Set(engine::Clock::TimePoint(std::chrono::seconds(1'790'000'000) + 700ns));
    const TimeManager::LocalTime now = TimeManager::Now();
    const TimeManager::LocalTime later = now + 3h + 25min + Ticks(3);
    TimeManager::SaveTime(later, Key);
    EXPECT_EQ(TimeManager::LoadTime(Key), later);
    EXPECT_EQ(TimeManager::FormatTime(now), "2026-09-21 23:13:20");

    // The stamp is a UTC moment: a device now an hour further east reads it
    // an hour later in local time, and the time left does not change.
    const auto leftBefore = TimeManager::GetTimeLeft(Key);
    clock.SetOffset(10h);
    EXPECT_EQ(TimeManager::LoadTime(Key), later + 1h);
    EXPECT_EQ(TimeManager::GetTimeLeft(Key), leftBefore);
}

TEST_F(TimeManagerTest, AddTimeExtendsOrRestarts) {
    const struct {
        const char* what;
        bool written;
        Ticks endFromNow;
        Ticks expectedLeft;
    } cases[] = {
        {"never started", false, 0min, 20min},
        {"five minutes left", true, 5min, 25min},
        {"ends right now", true, 0min, 20min},
        {"ran out an hour ago", true, -1h, 20min},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::DeleteKey(Key);
        if (c.written) TimeManager::SaveTime(TimeManager::Now() + c.endFromNow, Key);
        TimeManager::AddTime(Key, 20);
        EXPECT_EQ(TimeManager::GetTimeLeft(Key), c.expectedLeft);
        EXPECT_EQ(TimeManager::LoadTime(Key), TimeManager::Now() + c.expectedLeft);
    }

    // One second later, a second less.
    clock.Advance(1s);
    EXPECT_EQ(TimeManager::GetTimeLeft(Key), 20min - 1s);
}

TEST_F(TimeManagerTest, AddTimeLogsItsSteps) {
    TimeManager::SaveTime(TimeManager::Now() + 5min, Key);
    engine::LogCapture log;
    TimeManager::AddTime(Key, 20);
    EXPECT_TRUE(log.Contains("Add time Key_AutoPlayTimeLeft/20"));
    EXPECT_TRUE(log.Contains("total sec left: -300"));
    EXPECT_TRUE(log.Contains("timeleft Key_AutoPlayTimeLeft: 2026-09-21 23:13:20/2026-09-21 23:38:20"));
}

TEST_F(TimeManagerTest, TimeLeftIsNeverNegative) {
    TimeManager::SaveTime(TimeManager::Now() + 10s, Key);
    EXPECT_EQ(TimeManager::GetTimeLeft(Key), 10s);
    clock.Advance(10s);
    EXPECT_EQ(TimeManager::GetTimeLeft(Key), Ticks::zero());
    clock.Advance(2h);
    EXPECT_EQ(TimeManager::GetTimeLeft(Key), Ticks::zero());
    // Fast play is never written: always zero.
    EXPECT_EQ(TimeManager::GetTimeLeft(Consts::Key_FastPlayTimeLeft), Ticks::zero());
    EXPECT_DOUBLE_EQ(TimeManager::TotalSeconds(90s + Ticks(5)), 90.0000005);
}

// The real clock moves between any two readings.
class TickingClock : public engine::Clock {
public:
    TimePoint NowUtc() const override { return _now += std::chrono::microseconds(3); }
    std::chrono::seconds UtcOffset(TimePoint) const override { return std::chrono::hours(9); }

private:
    mutable TimePoint _now = TimePoint(std::chrono::hours(24 * 365 * 56));
};

TEST_F(TimeManagerTest, ATimerNeverStartedHasNoTimeLeftOnAMovingClock) {
    TickingClock ticking;
    engine::Clock::SetCurrent(&ticking);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(TimeManager::GetTimeLeft(Consts::Key_AutoPlayTimeLeft), Ticks::zero());
    engine::Clock::SetCurrent(&clock);
}

TEST_F(TimeManagerTest, UnreadableStampReadsAsNow) {
    for (const char* text : {"garbage", "12a", "-", "+", " -8584372036854775808", "-8584372036854775808 ",
                             "9223372036854775808", "-1", "1.5"}) {
        SCOPED_TRACE(text);
        engine::Prefs::SetString(Key, text);
        engine::LogCapture log;
        EXPECT_EQ(TimeManager::LoadTime(Key), TimeManager::Now());
        EXPECT_EQ(TimeManager::GetTimeLeft(Key), Ticks::zero());
        EXPECT_TRUE(log.Contains("unreadable"));
        TimeManager::AddTime(Key, 20);
        EXPECT_EQ(TimeManager::GetTimeLeft(Key), 20min);
    }
}

TEST_F(TimeManagerTest, FarMomentsAreClampedNotWrapped) {
    // Adding the most minutes an int holds, again and again, stays readable
    // and pins at the last storable moment.
    for (int i = 0; i < 4; ++i) TimeManager::AddTime(Key, std::numeric_limits<int>::max());
    const auto last = TimeManager::DecodeTimeStamp(Stored());
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(TimeManager::FormatTime(*last - 9h), "9999-12-31 23:59:59");
    EXPECT_GT(TimeManager::GetTimeLeft(Key), 24h * 365 * 7000);

    TimeManager::SaveTime(TimeManager::Now() - 24h * 365 * 3000, Key);
    EXPECT_EQ(TimeManager::FormatTime(TimeManager::LoadTime(Key) - 9h), "0001-01-01 00:00:00");
    EXPECT_EQ(TimeManager::GetTimeLeft(Key), Ticks::zero());
}

TEST_F(TimeManagerTest, InstanceIsOneSurvivingHolder) {
    TimeManager* first = TimeManager::Instance();
    EXPECT_EQ(TimeManager::Instance(), first);
    EXPECT_TRUE(first->gameObject->name.starts_with("TimeManager Instance"));
    const int number = std::stoi(std::string(first->gameObject->name).substr(std::string("TimeManager Instance").size()));
    EXPECT_GE(number, 0);
    EXPECT_LT(number, 1000);
}

}  // namespace
}  // namespace game::coretest

namespace game::coretest {
namespace {

// The process's zone for one test, restored after it.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (_old) {
            setenv("TZ", _old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> _old;
};

class DaylightSavingTest : public TimeManagerTest {};

// Across a daylight-saving switch a timer runs in real time, and a stamp the
// game wrote is never touched by the start-up check, however often the game
// starts, in either direction of the switch and in zones east and west.
TEST_F(DaylightSavingTest, StampsKeepTheirMomentAcrossTheSwitch) {
    struct Case {
        const char* zone;
        int64_t beforeSwitchUtc;  // half an hour before a switch, seconds since 1970
    };
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1'792'888'200},  // 2026-10-25 00:30 UTC, summer time ends at 01:00
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1'774'744'200},  // 2026-03-29 00:30 UTC, summer time begins at 01:00
        {"EST5EDT,M3.2.0,M11.1.0", 1'793'511'000},      // 2026-11-01 05:30 UTC, summer time ends at 06:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedZone zone(c.zone);
        clock.UseSystemZone(true);
        clock.Set(engine::Clock::TimePoint(std::chrono::seconds(c.beforeSwitchUtc)));
        const auto offsetBefore = clock.UtcOffset(clock.NowUtc());
        engine::Prefs::DeleteKey(Key);
        TimeManager::AddTime(Key, 180);
        const std::string written = Stored();
        EXPECT_EQ(TimeManager::GetTimeLeft(Key), Ticks(3h));

        engine::LogCapture logs;
        for (int launch = 0; launch < 10; ++launch) {
            SavedStateCheck::Run();
            EXPECT_EQ(Stored(), written) << "launch " << launch;
            clock.Advance(6min);
        }
        EXPECT_NE(clock.UtcOffset(clock.NowUtc()), offsetBefore) << "the switch lies between";
        EXPECT_EQ(TimeManager::GetTimeLeft(Key), Ticks(3h - 60min));
        EXPECT_FALSE(logs.Contains("repaired"));
        // Written in local time, read back the same, on either side.
        const auto later = TimeManager::Now() + 2h;
        TimeManager::SaveTime(later, Key);
        EXPECT_EQ(TimeManager::LoadTime(Key), later);
        clock.UseSystemZone(false);
    }
}

}  // namespace
}  // namespace game::coretest
