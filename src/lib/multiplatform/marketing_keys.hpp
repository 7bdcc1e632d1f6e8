#pragma once
#include <string>

#include "lib/utils/json.hpp"

namespace lib {

// The identifiers and keys of the analytics, ad and offerwall networks and the address of
// the game's web service (install tracker), as the start-up reads them from its settings.
// Every one is empty unless the settings set it, and none is ever committed; a service given
// an empty value stays inert. The secret key never reaches a log line.
struct MarketingKeys {
    std::string webServiceUrl;        // "https://host" of the install-source page
    std::string googleAnalyticsId;    // web-analytics tracking id
    std::string flurryApiKey;         // mobile-analytics application key
    std::string tapJoyAppId;          // offerwall and video network's application id
    std::string tapJoySecretKey;      // its secret key
    std::string adMobPublisherId;     // interstitial network's publisher id
    std::string adMobInterstitialId;  // its interstitial unit id

    // Reads the keys of the same names from a settings record; a missing key or one that is
    // not a text stays empty.
    static MarketingKeys read(const Json& settings);
};

}
