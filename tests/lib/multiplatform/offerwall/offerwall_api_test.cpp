/*
 * Registers a recording provider with the offerwall API and follows both directions: a premium
 * notice travels from the provider's signal out through the API's own, and an open call from the
 * API to the provider. The provider list set on the API then decides whether a registered provider
 * may be used.
 */
#include "lib/multiplatform/offerwall/offerwall_api.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/multiplatform_fixture.hpp"

namespace {

using lib::OfferWallAPI;
using lib::OfferWallService;

struct Wall : OfferWallService {
    explicit Wall(std::string name) : m_name(std::move(name)) {}
    std::string name() const override { return m_name; }
    bool open(const std::string& userId) override {
        opened.push_back(userId);
        return true;
    }
    std::string m_name;
    std::vector<std::string> opened;
};

class OfferWallAPITest : public testing_support::MultiplatformTest {};

TEST_F(OfferWallAPITest, OpensTheFirstRegisteredProviderAndForwardsNotices) {
    OfferWallAPI api;
    EXPECT_FALSE(api.isAvailable());
    auto wall = std::make_unique<Wall>("TapJoy");
    // Taken before the move empties wall; the object itself lives on under the API.
    Wall& w = *wall;
    api.addService(std::move(wall));
    EXPECT_TRUE(api.isAvailable());
    EXPECT_EQ(w.title(), "TapJoy");
    std::vector<std::uint32_t> notices;
    api.signalPremiumReceived.add([&](std::uint32_t q) { notices.push_back(q); });
    w.signalPremiumReceived.dispatch(25);
    EXPECT_EQ(notices, std::vector<std::uint32_t>{25});

    // Other has no registered service and is skipped. The two ids reach the provider joined by a
    // dash.
    api.setProviders({"Other", "TapJoy"});
    api.open("32", "m1");
    EXPECT_EQ(w.opened, std::vector<std::string>{"32-m1"});

    api.setProviders({"Other"});
    EXPECT_FALSE(api.isAvailable());
    api.open("32", "m1");
    EXPECT_TRUE(loggedHas("[warn ][OfferWallAPI] open: no provider"));
    EXPECT_EQ(w.opened.size(), 1u);
    EXPECT_FALSE(OfferWallService().open("x"));
}

}
