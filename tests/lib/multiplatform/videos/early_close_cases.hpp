#pragma once

namespace testing_support {

// A rewarded video closed before its end: credited only when the member allows credit on close
// and the viewing lasted at least the least time (25 s).
struct EarlyCloseCase {
    const char* name;
    bool allow;
    double watchedMs;
    bool credited;
};

inline constexpr EarlyCloseCase kEarlyCloseCases[] = {
    {"30 s, credit on close off", false, 30000, false},
    {"30 s, credit on close on", true, 30000, true},
    {"25 s (the least time), credit on close on", true, 25000, true},
    {"20 s, credit on close on", true, 20000, false},
};

}
