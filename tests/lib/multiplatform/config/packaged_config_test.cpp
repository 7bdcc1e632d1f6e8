// The packaged configuration files ship the values the game is balanced for, and no server address.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "lib/utils/json.hpp"

using lib::Json;

namespace {

// Parses with exceptions turned off, so text that isn't JSON gives a discarded value instead of
// throwing here; a file that can't be opened reads as empty text and ends the same way.
Json packaged(const std::string& name) {
    std::ifstream in(std::string(ZLM_ASSETS_DIR) + "/config/" + name, std::ios::binary);
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
}

}

TEST(PackagedConfig, ServerAddressesAndIdentifiersShipEmpty) {
    const Json config = packaged("config.json");
    // The lookups go through a const Json, which can't insert a key, so an address that isn't
    // configured has to stay in the file as an empty string rather than be removed.
    for (const char* key :
         {"configUrl", "staticUrl", "publicUrl", "restUrl", "mainUrl", "fbAppId", "fbPageUrl", "supportUrl"}) {
        EXPECT_EQ(config[key], "") << key;
    }
}

TEST(PackagedConfig, ShippedRecordsAndPriceLists) {
    const Json config = packaged("config.json");
    EXPECT_EQ(config["score"]["meter"], 0.02);
    EXPECT_EQ(config["multiplier"]["score"]["max"], 10);
    EXPECT_EQ(config["speed"]["story"]["accelerationRate"], 0.0001);
    EXPECT_EQ(config["costs"]["powerupPow"], 3);
    EXPECT_EQ(config["items"]["tokens"]["500"], 500000);
    EXPECT_EQ(config["ads2"][0]["interstitial"][0]["className"], "AdMob");
    EXPECT_EQ(config["ads"][0]["frequency"].size(), 3u);
    EXPECT_EQ(config["powerups_hidden"][0]["hidden"], true);
    const Json& prices = config["items"]["prices"];
    for (const Json* list : {&prices["ios"], &prices["playstore"], &prices["amazon"], &prices["facebook"]["EUR"],
                             &prices["facebook"]["USD"]}) {
        // Stops the test before index 3 is read from a shorter list, since a const lookup past the
        // end is undefined.
        ASSERT_EQ(list->size(), 4u);
        EXPECT_EQ((*list)[3]["quantity"], 500);
        EXPECT_EQ((*list)[3]["bonus"], 150);
    }
    EXPECT_EQ(prices["playstore"][0]["id"], "mplay_0.99usd");
    EXPECT_EQ(prices["facebook"]["EUR"][2]["price"], "8.99€");
}

TEST(PackagedConfig, ShirtsAndVersions) {
    const Json skins = packaged("skins.json");
    EXPECT_EQ(skins["skins"]["list"], Json::parse("[0,1,3,4,5,6,7,8,9,11]"));
    EXPECT_EQ(skins["skins"]["11"], Json::parse(R"({"price":60,"premium":true,"apparels":["4140","1160"]})"));
    // Shirt 2 isn't in the list above but keeps its own record, so the list and the records have
    // to be maintained separately.
    EXPECT_EQ(skins["skins"]["2"]["apparels"], Json::parse(R"(["1020"])"));
    EXPECT_EQ(skins["skins"].size(), 13u);  // the list and twelve shirts
    // Compares the whole document, so an added or dropped entry fails just as a changed number
    // does.
    EXPECT_EQ(packaged("versions_light.json"),
              Json::parse(R"({"assets":{"data":{"generators.json":7536,"levels.json":8144,"patterns.json":8144}},
                              "config":{"skins.json":7685,"config.json":9486}})"));
}
