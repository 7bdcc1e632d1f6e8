// The social login at the connection, the change of social account and the social cache.
#include <gtest/gtest.h>

#include "client_harness.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/time_utils.hpp"

using lib::Json;
using lib::Promise;
using testing_support::ClientHarness;

namespace {

// Answers a login at once and counts the calls. The reply holds only the id and token; the rest of
// the profile is in info, which a test fills when it needs it.
struct FakeFacebook : lib::FacebookAPI {
    std::string id = "fb-2";
    bool cancel = false;
    int logins = 0;
    Promise login(bool) override {
        ++logins;
        if (cancel) return Promise::rejectedWith(lib::Value("cancelled"));
        return Promise::resolvedWith(Json{{"id", id}, {"token", "T"}});
    }
};

class SocialTest : public ::testing::Test {
protected:
    SocialTest() {
        auto fb = std::make_unique<FakeFacebook>();
        fb->info = Json{{"id", "fb-2"}, {"name", "Zoe"}, {"verified", true}, {"locale", "fr_FR"}};
        // The raw pointer is taken before the move gives the object to the hub. It is valid only
        // as long as the hub keeps that object.
        facebook = fb.get();
        h.game.hub.facebook = std::move(fb);
        h.game.configRecord["facebookConnect"] = true;
    }
    // A stored account, connected once, with the social id `stored`.
    void storedAccount(const std::string& stored) {
        // With the social login off, the first connection creates a plain account. The social id
        // and the data are then set by hand, stored and read back by the restart, and the login is
        // switched on for the test.
        h.game.configRecord["facebookConnect"] = false;
        Promise p = h.client->connection();
        h.settle();
        ASSERT_TRUE(p.isFulfilled());
        h.member().facebookId = stored;
        h.member().data = Json{{"lives", 2}};
        ASSERT_TRUE(h.client->localSave());
        h.restart();
        h.game.configRecord["facebookConnect"] = true;
        // Clears the records of the first connection, so index 0 is the first request made after
        // the restart.
        h.net.server.paths.clear();
        h.net.server.forms.clear();
    }
    ClientHarness h;
    FakeFacebook* facebook;
};

}

// The login's id reaches the connect form, the locale "fr_FR" becomes the language "fr", and the
// name "Zoe" from info is replaced by the one in the server's reply.
TEST_F(SocialTest, LoginTakesTheProfileAndSendsTheSocialId) {
    Promise p = h.client->connection();
    h.settle();
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(h.net.server.forms[0].at("facebookId"), "fb-2");
    EXPECT_EQ(h.member().pseudo, "Player");  // the server's name comes last
    EXPECT_TRUE(h.member().facebookVerified);
    EXPECT_EQ(h.member().language, "fr");
}

// The login is tried once more after the first refusal. The second refusal rejects the connection
// with the login's own value, before any request has gone out.
TEST_F(SocialTest, ACancelledLoginIsAskedTwiceThenFails) {
    facebook->cancel = true;
    Promise connected = h.client->connection();
    h.settle();
    ASSERT_TRUE(connected.isRejected());
    EXPECT_EQ(connected.result(), lib::Value("cancelled"));
    EXPECT_EQ(facebook->logins, 2);
    EXPECT_TRUE(h.net.server.paths.empty());
}

// The stored id is "fb-1" and the login gives "fb-2". The old account's unsent data must leave
// first, through /open/sync; the next form then carries memberId 0, as for a new player, and the
// game is not rebooted.
TEST_F(SocialTest, AnotherSocialAccountSyncsTheOldOneAndStartsAfresh) {
    storedAccount("fb-1");
    Promise p = h.client->connection();
    h.settle();
    ASSERT_TRUE(p.isFulfilled());
    // Guards the reads of forms 0 and 1 below.
    ASSERT_GE(h.net.server.paths.size(), 2u);
    EXPECT_EQ(h.net.server.paths[0], "/open/sync");
    EXPECT_EQ(h.net.server.forms[0].at("data"), R"({"lives":2})");
    EXPECT_EQ(h.net.server.forms[1].at("memberId"), "0");
    EXPECT_EQ(h.game.reboots, 0);
}

// An empty stored id is no conflict with "fb-2": the account keeps memberId 1, takes the new id
// and needs just one /connect, without a sync.
TEST_F(SocialTest, AStoredEmptySocialIdIsTheSameAccount) {
    storedAccount("");
    Promise p = h.client->connection();
    h.settle();
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(h.net.server.paths, (std::vector<std::string>{"/connect"}));
    EXPECT_EQ(h.net.server.forms[0].at("memberId"), "1");
    EXPECT_EQ(h.member().facebookId, "fb-2");
}

// The cases bracket the limits: on Wi-Fi the cache turns stale between 47 and 49 hours, off Wi-Fi
// between 49 and 121. A date ahead of the clock is not fresh.
TEST(SocialCache, FreshnessByAgeAndWifi) {
    struct Case {
        const char* name;
        double ageHours;
        bool wifi;
        bool fresh;
    } cases[] = {
        {"47 h on Wi-Fi", 47, true, true},    {"49 h on Wi-Fi", 49, true, false},
        {"49 h off Wi-Fi", 49, false, true},  {"121 h off Wi-Fi", 121, false, false},
        {"from the future", -1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientHarness h;
        h.game.device->unlimited = true;
        h.game.network->wifi = c.wifi;
        {
            lib::LocalData cache("game_big_3");
            // Hours to milliseconds: an age of 47 puts the date 169,200,000 ms back, and -1 puts
            // it one hour ahead.
            cache.data["lastDate"] = lib::TimeUtils::now() - c.ageHours * 3'600'000;
            ASSERT_TRUE(cache.save());
        }
        h.restart();
        EXPECT_EQ(h.client->hasBigDataCache(), c.fresh);
    }
    // The same cache, just written, but without setting device->unlimited: the client then offers
    // no shared big data at all, however fresh the file is.
    ClientHarness noLimit;
    {
        lib::LocalData cache("game_big_3");
        cache.data["lastDate"] = lib::TimeUtils::now();
        ASSERT_TRUE(cache.save());
    }
    noLimit.restart();
    EXPECT_EQ(noLimit.client->sharedBigData(), nullptr);
    EXPECT_FALSE(noLimit.client->hasBigDataCache());
}

TEST(SocialCache, AFreshCacheGivesTheFriendsWithoutAsking) {
    ClientHarness h;
    h.game.device->unlimited = true;
    {
        lib::LocalData cache("game_big_3");
        cache.data["lastDate"] = lib::TimeUtils::now();
        cache.data["fbInfo"] = Json{{"id", "fb-2"}, {"name", "Zoe"}};
        cache.data["friends"] = Json::array({Json{{"id", "f1"}, {"name", "Ann"}, {"isAppUser", true}}});
        ASSERT_TRUE(cache.save());
    }
    // This fake gets no info, so the friend "f1" expected below is the one written to the cache
    // above. It must reach both the member and the connect form.
    auto fb = std::make_unique<FakeFacebook>();
    h.game.hub.facebook = std::move(fb);
    h.game.configRecord["facebookConnect"] = true;
    h.restart();
    Promise p = h.client->connection();
    h.settle();
    ASSERT_TRUE(p.isFulfilled());
    ASSERT_EQ(h.member().facebookFriends.size(), 1u);
    EXPECT_EQ(h.member().facebookFriends[0]->id, "f1");
    EXPECT_EQ(h.net.server.forms[0].at("friends"), "f1");
}

// The same client takes the three currencies in turn, so each call must replace the items of the
// one before.
TEST_F(SocialTest, InTheWebCanvasThePricesFollowThePlayersCurrency) {
    h.game.configRecord["inFacebook"] = true;
    h.game.configRecord["items"] = {{"prices",
                                     {{"facebook",
                                       {{"USD", {{{"id", "p1"}, {"price", "$1.99"}, {"quantity", 10}}}},
                                        {"GBP", {{{"id", "g1"}, {"price", "1 GBP"}, {"quantity", 10}}}}}}}}};
    struct Case {
        const char* name;
        Json currency;
        const char* id;
        const char* price;
    } cases[] = {
        {"own list", {{"user_currency", "GBP"}}, "g1", "1 GBP"},
        {"dollars at the player's rate", {{"user_currency", "EUR"}, {"usd_exchange_inverse", 0.8}}, "p1", "1.59 EUR"},
        {"dollars without a rate", {{"user_currency", "EUR"}}, "p1", "$1.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lib::Deferred d;
        h.client->initFacebookInfo(d, Json{{"name", "Zoe"}, {"currency", c.currency}});
        const auto& items = h.game.hub.payment->items();
        ASSERT_TRUE(items && items->size() == 1u);
        EXPECT_EQ((*items)[0]->id, c.id);
        EXPECT_EQ((*items)[0]->price, c.price);
    }
}
