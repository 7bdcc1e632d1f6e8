#pragma once
#include <string>

#include "lib/utils/json.hpp"

namespace lib {

// The keys and ids of the store, social network and push libraries and the addresses of the
// game's servers (payment verification, configuration, REST), as a phone start-up reads them
// from its settings. Every one is empty unless the settings set it, and none is ever
// committed: an empty licensing key turns the store off, an empty sender id turns push off,
// an empty web-service address keeps receipts unsent, an empty configuration address leaves
// the stored and packaged configuration. The licensing key never reaches a log line.
struct PhoneKeys {
    std::string webServiceUrl;  // "https://host" of the game's web service
    std::string googlePlayKey;  // the store's licensing key (base64 of an RSA public key)
    std::string facebookAppId;  // the social application id (the configuration may replace it)
    std::string pushSenderId;   // the push-messaging sender id
    std::string configUrl;      // the configuration server's base address, ending in "/config/"
    std::string restUrl;        // the game server's REST base address, preset in the configuration

    // Reads the keys of the same names from a settings record; a missing key or one that is
    // not a text stays empty.
    static PhoneKeys read(const Json& settings);
};

}
