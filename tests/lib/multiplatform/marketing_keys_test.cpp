/*
 * Checks that a null settings value leaves the keys empty, and that a settings object fills the
 * fields it holds as text.
 */
#include "lib/multiplatform/marketing_keys.hpp"

#include <gtest/gtest.h>

namespace {

using lib::Json;
using lib::MarketingKeys;

TEST(MarketingKeys, EmptyUnlessTheSettingsSetATextAndNothingIsShipped) {
    MarketingKeys none = MarketingKeys::read(nullptr);
    for (const std::string* key : {&none.webServiceUrl, &none.googleAnalyticsId, &none.flurryApiKey, &none.tapJoyAppId,
                                   &none.tapJoySecretKey, &none.adMobPublisherId, &none.adMobInterstitialId}) {
        EXPECT_TRUE(key->empty());
    }
    // A number and a null both count as unset, so a wrongly typed setting leaves its own field
    // empty and does not disturb the others.
    MarketingKeys keys = MarketingKeys::read(
        Json{{"tapJoyAppId", "app"}, {"tapJoySecretKey", 42}, {"flurryApiKey", nullptr}, {"adMobPublisherId", "pub"}});
    EXPECT_EQ(keys.tapJoyAppId, "app");
    EXPECT_EQ(keys.tapJoySecretKey, "");  // not a text: stays empty
    EXPECT_EQ(keys.flurryApiKey, "");
    EXPECT_EQ(keys.adMobPublisherId, "pub");
}

}
