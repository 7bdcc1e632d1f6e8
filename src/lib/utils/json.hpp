#pragma once
#include <nlohmann/json.hpp>

namespace lib {

// Configuration, saved data, server replies and language tables: insertion order is kept,
// so what a file or a peer sent is what gets written back.
using Json = nlohmann::ordered_json;

}
