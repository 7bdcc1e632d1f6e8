#pragma once
#include <string>

#include "lib/utils/json.hpp"

namespace lib {

// The JSON text of a value as the game's server reads it: numbers as JavaScript writes them
// ("2", not "2.0"; NaN and infinities as null), texts escaped as JSON, members in order.
// Used for the `data` and `actions` form fields and for records in log lines.
std::string jsonText(const Json& value);

}
