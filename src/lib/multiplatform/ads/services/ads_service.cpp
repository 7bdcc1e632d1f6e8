/*
 * Turns loosely typed configuration values into the typed fields of an ad service. applySetting()
 * handles the keys that are present, so a partial setting leaves the other fields as they were,
 * and several settings can be applied one after another.
 */
#include "lib/multiplatform/ads/services/ads_service.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "lib/utils/number_text.hpp"

namespace lib {

void AdsService::applySetting(const Json& setting) {
    if (!setting.is_object()) return;
    if (setting.contains("className")) className = readText(setting["className"]);
    if (setting.contains("rate")) rate = readNumber(setting["rate"]);
    if (setting.contains("showStartUp")) showStartUp = readFlag(setting["showStartUp"]);
    if (setting.contains("forPayer")) forPayer = readFlag(setting["forPayer"]);
    if (setting.contains("count")) count = readNumber(setting["count"]);
}

// Numbers do not count as flags: 1 gives false, as does the string "TRUE".
bool AdsService::readFlag(const Json& value) {
    return (value.is_boolean() && value.get<bool>()) || (value.is_string() && value.get<std::string>() == "true");
}

double AdsService::readNumber(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        // strtod accepts a leading number, so "12px" gives 12. Text with no number at its start,
        // such as "abc", leaves end at the beginning and falls through to NaN.
        if (end != s.c_str()) return d;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

std::optional<std::string> AdsService::readText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return numberToString(value.get<double>());
    // Booleans, arrays and objects become their JSON text.
    return value.dump();
}

}
