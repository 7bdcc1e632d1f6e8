/*
 * Reads single values out of parsed JSON without throwing: each reader checks the kind before it
 * converts, and falls back to 0, empty or false.
 */
#include "game/model/lenient_json.hpp"

#include <cmath>
#include <cstdlib>

namespace game::lenient {

double numberOf(const lib::Json& value) {
    double n = 0;
    if (value.is_number()) {
        n = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.empty()) return 0;
        char* end = nullptr;
        n = std::strtod(text.c_str(), &end);
        // The whole text must be consumed: "12.5" gives 12.5, but "12px" gives 0 rather than 12.
        if (end != text.c_str() + text.size()) return 0;
    }
    // Also turns an overflowing text such as "1e999", which strtod reads as infinity, into 0.
    return std::isfinite(n) ? n : 0;
}

double numberAt(const lib::Json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it == object.end() ? 0 : numberOf(*it);
}

std::string textAt(const lib::Json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// Texts count by length, not meaning, so "0" and "false" are true. Objects and lists are true even
// when empty; null is false.
bool truthAt(const lib::Json& object, const char* key) {
    if (!object.is_object()) return false;
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) {
        double n = it->get<double>();
        return n != 0 && !std::isnan(n);
    }
    if (it->is_string()) return !it->get_ref<const std::string&>().empty();
    return it->is_object() || it->is_array();
}

}
