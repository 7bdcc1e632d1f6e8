/*
 * Copies the phone's keys out of a settings record; settings that are no record leave every key
 * empty.
 */
#include "lib/multiplatform/phone_keys.hpp"

namespace lib {

PhoneKeys PhoneKeys::read(const Json& settings) {
    PhoneKeys keys;
    if (!settings.is_object()) return keys;
    // Only JSON strings are copied: a pushSenderId written as the number 12345 stays empty.
    auto text = [&](const char* name, std::string& into) {
        auto it = settings.find(name);
        if (it != settings.end() && it->is_string()) into = it->get<std::string>();
    };
    text("webServiceUrl", keys.webServiceUrl);
    text("googlePlayKey", keys.googlePlayKey);
    text("facebookAppId", keys.facebookAppId);
    text("pushSenderId", keys.pushSenderId);
    text("configUrl", keys.configUrl);
    text("restUrl", keys.restUrl);
    return keys;
}

}
