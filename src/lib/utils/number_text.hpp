#pragma once
#include <string>

namespace lib {

// A number as JavaScript writes it (Number.prototype.toString): shortest round-trip digits,
// "1e+21" and "1e-7" past the fixed range, "NaN", "Infinity", and -0 as "0".
// Every number that becomes text in the game (logs, saved data, URLs) goes through here.
std::string numberToString(double value);

}
