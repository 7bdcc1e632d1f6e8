/*
 * Turns millisecond counts into text. Durations are split by integer division into days down to
 * milliseconds and joined from the seconds outward, while dates go through the C library's local
 * time and then fill a pattern one letter at a time. Both replace a number they cannot show
 * instead of failing, and both pad fields with the same digit helpers.
 */
#include "lib/utils/time_utils.hpp"

#include <cmath>
#include <cstdint>
#include <ctime>

#include "lib/log/log.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

namespace {

// Durations beyond this are shown as this: about 285,000 years, far past any timer.
constexpr double kMaxDurationMs = 9e15;

std::string twoDigits(std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string threeDigits(std::int64_t v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

void replaceFirst(std::string& text, char letter, const std::string& by) {
    auto pos = text.find(letter);
    if (pos != std::string::npos) text.replace(pos, 1, by);
}

}

double TimeUtils::now() { return platform::EventLoop::current().clock().epochMs(); }

std::string TimeUtils::clock(double time, bool millisecondsOn, bool /*secondsOn*/, bool minutesOn, bool hoursOn,
                             bool daysOn) {
    // NaN and infinities count as 0, because converting them to an integer is undefined.
    if (!std::isfinite(time)) time = 0;
    const bool negative = time < 0;
    const auto total = static_cast<std::int64_t>(std::fmin(std::fabs(time), kMaxDurationMs));
    const std::int64_t ms = total % 1000;
    // Each unit is divided out of the full count of the smaller one, so the remainders may be
    // taken only afterwards. 90,061,001 ms gives s 90061, m 1501, h 25 and d 1, then 1, 1 and 1:
    // "1d 01:01:01.001" with milliseconds on.
    std::int64_t s = total / 1000;
    std::int64_t m = s / 60;
    std::int64_t h = m / 60;
    const std::int64_t d = h / 24;
    s %= 60;
    m %= 60;
    h %= 24;

    std::string out = twoDigits(s);
    if (millisecondsOn && ms > 0) out += "." + threeDigits(ms);
    if (minutesOn) out = twoDigits(m) + ":" + out;
    // A whole day keeps its zero hours: 86,400,000 ms reads "1d 00:00:00".
    if (hoursOn && (h > 0 || d > 0)) out = twoDigits(h) + ":" + out;
    if (daysOn && d > 0) out = std::to_string(d) + "d " + out;
    return negative ? "-" + out : out;
}

std::string TimeUtils::date(double timestamp, const std::string& format) {
    std::tm local{};
    double seconds = std::floor(timestamp / 1000);
    auto t = static_cast<std::time_t>(seconds);
    if (!std::isfinite(timestamp) || std::fabs(seconds) > 1e14 || !localtime_r(&t, &local)) {
        Log::use("TimeUtils").warn("date: time stamp out of range", timestamp);
        timestamp = 0;
        t = 0;
        localtime_r(&t, &local);
    }
    // Rounding down keeps this from 0 to 999 before 1970 too: -1 ms is second -1 plus 999.
    const auto millis = static_cast<std::int64_t>(timestamp - std::floor(timestamp / 1000) * 1000);
    const std::string year = std::to_string(local.tm_year + 1900);
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;

    std::string out = format;
    // Later letters also search text already put in, so 'm' must come before 'a' writes "am" or
    // "pm".
    replaceFirst(out, 'd', twoDigits(local.tm_mday));
    replaceFirst(out, 'j', std::to_string(local.tm_mday));
    replaceFirst(out, 'm', twoDigits(local.tm_mon + 1));
    replaceFirst(out, 'n', std::to_string(local.tm_mon + 1));
    replaceFirst(out, 'Y', year);
    replaceFirst(out, 'y', year.size() > 2 ? year.substr(2) : "");
    replaceFirst(out, 'a', local.tm_hour < 12 ? "am" : "pm");
    replaceFirst(out, 'A', local.tm_hour < 12 ? "AM" : "PM");
    replaceFirst(out, 'h', twoDigits(hour12));
    replaceFirst(out, 'H', twoDigits(local.tm_hour));
    replaceFirst(out, 'i', twoDigits(local.tm_min));
    replaceFirst(out, 's', twoDigits(local.tm_sec));
    replaceFirst(out, 'u', threeDigits(millis));
    return out;
}

}
