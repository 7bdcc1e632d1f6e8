#pragma once
#include <string>

#include "lib/utils/json.hpp"

namespace lib {

// The keys and ids of the store, social network and push libraries and the address of the
// game's web service (payment verification), as a phone start-up reads them from its
// settings. Every one is empty unless the settings set it, and none is ever committed: an
// empty licensing key turns the store off, an empty sender id turns push off, an empty
// address keeps receipts unsent. The licensing key never reaches a log line.
struct PhoneKeys {
    std::string webServiceUrl;   // "https://host" of the game's web service
    std::string googlePlayKey;   // the store's licensing key (base64 of an RSA public key)
    std::string facebookAppId;   // the social application id (the configuration may replace it)
    std::string pushSenderId;    // the push-messaging sender id

    // Reads the keys of the same names from a settings record; a missing key or one that is
    // not a text stays empty.
    static PhoneKeys read(const Json& settings);
};

}  // namespace lib
