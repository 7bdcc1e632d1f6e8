/*
 * Copies the known texts of a settings record into a fresh set of keys, one lookup per name, so a
 * missing or non-text entry costs only its own key and the others are still read.
 */
#include "lib/multiplatform/marketing_keys.hpp"

namespace lib {

MarketingKeys MarketingKeys::read(const Json& settings) {
    MarketingKeys keys;
    if (!settings.is_object()) return keys;
    auto text = [&](const char* name, std::string& into) {
        auto it = settings.find(name);
        if (it != settings.end() && it->is_string()) into = it->get<std::string>();
    };
    text("webServiceUrl", keys.webServiceUrl);
    text("googleAnalyticsId", keys.googleAnalyticsId);
    text("flurryApiKey", keys.flurryApiKey);
    text("tapJoyAppId", keys.tapJoyAppId);
    text("tapJoySecretKey", keys.tapJoySecretKey);
    text("adMobPublisherId", keys.adMobPublisherId);
    text("adMobInterstitialId", keys.adMobInterstitialId);
    return keys;
}

}
