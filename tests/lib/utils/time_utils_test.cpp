/*
 * Checks TimeUtils in three parts: the current time, durations shown as a clock, and calendar
 * dates. The first reads a loop whose clock moves only when told to, so exact equality can be
 * expected. Dates depend on the time zone of the process, so those tests run in a fixture that
 * sets UTC and restores the old zone afterwards.
 */
#include "lib/utils/time_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "support/manual_loop.hpp"

namespace {

using lib::TimeUtils;

TEST(TimeUtils, NowIsTheRuntimeClock) {
    testing_support::ManualLoop loop;
    double start = TimeUtils::now();
    EXPECT_EQ(start, loop.clock.epochMs());
    loop.clock.advance(1500);
    EXPECT_EQ(TimeUtils::now(), start + 1500);
}

// Hours appear once they are above zero or when days are shown: 65000 is 01:05, but one full day
// is 1d 00:00:00. A unit switched off is dropped and not carried down, so 1:02:05 without hours
// reads 02:05. Milliseconds are added only if they are not zero.
TEST(TimeUtils, Clock) {
    struct Case {
        const char* name;
        double time;
        bool ms, minutes, hours, days;
        const char* expected;
    } cases[] = {
        {"minutes and seconds", 65000, false, true, true, true, "01:05"},
        {"hours", 3725000, false, true, true, true, "01:02:05"},
        {"days", 90061000, false, true, true, true, "1d 01:01:01"},
        {"negative", -65000, false, true, true, true, "-01:05"},
        {"hours off drops the hour", 3725000, false, true, false, true, "02:05"},
        {"continue offer", 5250, true, false, false, false, "05.250"},
        {"continue offer, whole second", 5000, true, false, false, false, "05"},
        {"everything off still shows seconds", 65000, false, false, false, false, "05"},
        {"days without hours", 86400000, false, true, true, true, "1d 00:00:00"},
        {"zero", 0, false, true, true, true, "00:00"},
        {"NaN", std::nan(""), false, true, true, true, "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeUtils::clock(c.time, c.ms, true, c.minutes, c.hours, c.days), c.expected);
    }
}

class TimeUtilsDate : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Remembers whether TZ existed at all, since an unset variable and an empty one have to be
        // restored differently.
        m_hadTz = tz != nullptr;
        // The text is copied before setenv runs, because the pointer from getenv may no longer
        // hold the old value after that.
        if (tz) m_oldTz = tz;
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again; TearDown needs the same call after restoring it.
        tzset();
    }
    void TearDown() override {
        if (m_hadTz) setenv("TZ", m_oldTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(TimeUtilsDate, Formats) {
    const double march5 = 1394028420123.0;  // 5 March 2014, 14:07:00.123 UTC
    // Each format letter is replaced once, so the second d in "d d" remains a letter. On the
    // 12-hour dial midnight is 12 and 14:00 is 02.
    struct Case {
        const char* name;
        double timestamp;
        const char* format;
        const char* expected;
    } cases[] = {
        {"default", march5, "d/m/Y H:i", "05/03/2014 14:07"},
        {"time of day", march5, "H:i:s", "14:07:00"},
        {"short forms", march5, "j.n.y", "5.3.14"},
        {"12-hour dial", march5, "h A a", "02 PM pm"},
        {"midnight on the dial", 1394064000000.0, "h a", "12 am"},
        {"milliseconds", march5, "s.u", "00.123"},
        {"only the first of a letter", march5, "d d", "05 d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeUtils::date(c.timestamp, c.format), c.expected);
    }
    EXPECT_EQ(TimeUtils::date(std::nan("")), "01/01/1970 00:00");  // logged, shown as the epoch
}

}
