#pragma once
#include <string>

namespace lib {

// The game's time stamps and the texts of durations and dates. Times are milliseconds since
// the epoch (64-bit reals), durations milliseconds; dates are shown in the local time zone.
class TimeUtils {
public:
    // The runtime clock's wall time: every saved date, action date and request time stamp.
    static double now();

    // "1d 01:01:01", "01:05", "05.250": seconds always, then minutes, hours (when there
    // are any) and days (when there are any) as switched on, milliseconds on request.
    // The seconds are written whatever `secondsOn` says (every caller wants them).
    static std::string clock(double time, bool millisecondsOn = false, bool secondsOn = true, bool minutesOn = true,
                             bool hoursOn = true, bool daysOn = true);

    // The first d j m n Y y a A h H i s u of `format`, each in turn, replaced by the local
    // date's fields (PHP-like letters); other characters stay.
    static std::string date(double timestamp, const std::string& format = "d/m/Y H:i");
};

}
