/*
 * Buys shirts, power-up upgrades, token packs and lives through the shop controller and checks
 * what each purchase does to the profile. Shirts cost tokens or premium currency, upgrades cost
 * tokens, and packs and lives are paid in premium currency, which the fake game grants or refuses
 * by a flag. A completed purchase changes the profile first and then saves it, while a refused one
 * leaves tokens, ownership and levels as they were. The tests read the calls back from the logs of
 * the fakes, so those logs are cleared between steps that share a profile.
 */
#include "game/controller/c_shop.hpp"

#include <gtest/gtest.h>

#include "game/controller/c_powerup.hpp"
#include "game/model/member.hpp"
#include "game/shop_fixture.hpp"

namespace {

using game::CShop;
using lib::Json;
using testing_support::ShopTest;

using GameCShop = ShopTest;

// Searching backwards from position 0 can match only at the start, so this is a prefix test. It
// says nothing about where in the list the call stands.
bool has(const std::vector<std::string>& calls, const std::string& prefix) {
    for (const auto& c : calls) {
        if (c.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST_F(GameCShop, BuySkinTable) {
    struct Case {
        const char* name;
        std::uint32_t skin;
        std::uint32_t tokens;
        bool premiumPays;
        bool bought;  // owned afterwards when it was not before
        std::uint32_t tokensLeft;
        std::vector<std::string> expected;  // calls in order (prefixes)
    };
    // The price of skin 1 is 5000, tried one token short and exactly met. Skins 2 and 10 stay
    // unsold even with 100000 tokens, and that same sum does not help with skin 11, which asks for
    // 60 in premium currency.
    const std::vector<Case> cases = {
        {"short of tokens", 1, 4999, false, false, 4999, {"ui showBuyTokens"}},
        {"exact tokens",
         1,
         5000,
         false,
         true,
         0,
         {"addAction /log", "trackEvent consumeTokens skin", "save ", "3d unloadSkins", "ui showMenu",
          "fb openGraphSkinUnlocked 1", "fb shareSkinUnlocked 1", "achievement skinFirst"}},
        // Selected and kept on the device at once (no server request).
        {"owned shirt is only selected", 0, 100, false, false, 100, {"localSave ", "3d unloadSkins", "ui showMenu"}},
        {"off the list (catalogue record 2)", 2, 100000, false, false, 100000, {}},
        {"off the list (catalogue record 10)", 10, 100000, false, false, 100000, {}},
        {"unknown id", 42, 100000, false, false, 100000, {}},
        {"premium, paid",
         11,
         0,
         true,
         true,
         0,
         {"consumePremium 60 skin \"11\"", "save ", "3d unloadSkins", "ui showMenu", "fb openGraphSkinUnlocked 11",
          "fb shareSkinUnlocked 11", "achievement skinFirst"}},
        {"premium, short", 11, 100000, false, false, 100000, {"consumePremium 60 skin \"11\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile->tokens = c.tokens;
        // The cases share one profile, so ownership and selection go back to shirt 0 before each
        // of them.
        profile->skins = {0};
        profile->selectedSkin = 0;
        reg.game.premiumPays = c.premiumPays;
        clearCalls();
        preview.calls.clear();
        shop.buySkin(c.skin);
        const auto got = allCalls();
        // The fakes keep one log each, so only the set of calls is compared here; the order
        // across services is checked below.
        ASSERT_EQ(got.size(), c.expected.size()) << ::testing::PrintToString(got);
        // The sizes are equal by now, so an unexpected extra call fails the test although only
        // prefixes are looked up.
        for (const auto& e : c.expected) EXPECT_TRUE(has(got, e)) << e;
        EXPECT_EQ(profile->tokens, c.tokensLeft);
        const bool owned = std::find(profile->skins.begin(), profile->skins.end(), c.skin) != profile->skins.end();
        EXPECT_EQ(owned, c.bought || c.skin == 0);
        // A refused purchase leaves the selection at 0, the shirt set before the call.
        EXPECT_EQ(profile->selectedSkin, (c.bought || c.skin == 0) ? c.skin : 0u);
    }
}

TEST_F(GameCShop, BoughtShirtIsSavedWithTheSelection) {
    profile->tokens = 5000;
    // One log for the game object and the preview: the save comes before the previews go.
    testing_support::CallLog* log = &reg.game.log;
    struct OrderedPreview : game::ShirtPreview {
        testing_support::CallLog* log;
        void unloadSkins() override { log->record("unloadSkins"); }
    } ordered;
    ordered.log = log;
    // A second setup hands the shop the ordered preview in place of the one from the fixture.
    shop.setup(profile.get(), &ordered);
    shop.buySkin(1);
    ASSERT_GE(reg.game.log.calls.size(), 4u);
    // The log action, the tracking event and the save take places 0 to 2, so place 3 puts the
    // unloading right after the save.
    EXPECT_EQ(reg.game.log.calls[3], "unloadSkins");
    EXPECT_EQ(reg.game.log.calls.back(), "achievement skinFirst 1");
    // Cuts off the five characters of "save " and leaves the JSON text.
    const auto saved = Json::parse(reg.game.log.calls.at(2).substr(5));
    EXPECT_EQ(saved["selectedSkin"], 1);
    // One save holds the payment, the new shirt and the selection, so stored data cannot show the
    // tokens gone without the shirt.
    EXPECT_EQ(saved["skins"], Json::array({0, 1}));
    EXPECT_EQ(saved["tokens"], 0);
}

TEST_F(GameCShop, UpgradeFromLevelEightToTheMaximum) {
    auto boots = profile->powerups[1];
    boots->level = 8;
    // An upgrade costs 1000 times the cube of the level it reaches: from 8 to 9 that is 729000,
    // and the extra 5 must be left over.
    profile->tokens = 1000 * 9 * 9 * 9 + 5;
    int changed = 0;
    profile->signalPowerupChanged.add([&] { ++changed; });
    shop.upgradePowerup("boots");
    EXPECT_EQ(boots->level, 9u);
    EXPECT_EQ(profile->tokens, 5u);
    // Listeners are told once per upgrade; the refused attempt below must not raise the count.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(has(calls(), "save "));
    EXPECT_TRUE(has(calls(), "achievement powerupFirst"));

    // At the maximum nothing is tried, not even the token check.
    profile->tokens = 10'000'000;
    clearCalls();
    shop.upgradePowerup("boots");
    EXPECT_EQ(boots->level, 9u);
    EXPECT_EQ(profile->tokens, 10'000'000u);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(changed, 1);
}

TEST_F(GameCShop, UpgradeShortOfTokensChangesNothing) {
    // The first level costs 1000, so 999 is one token short.
    profile->tokens = 999;
    shop.upgradePowerup("magnet");
    EXPECT_EQ(profile->powerups[2]->level, 0u);
    EXPECT_EQ(calls(), std::vector<std::string>{"ui showBuyTokens"});
    shop.upgradePowerup("wings");  // no such power-up in the profile
    // The count is still the one from the first attempt, so an unknown name does not even open the
    // token screen.
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(GameCShop, TokenPacksSortedByQuantity) {
    const auto packs = CShop::tokenPacks(reg.game.config);
    ASSERT_EQ(packs.size(), 4u);
    // Pairs of price and quantity. Ordered as text the prices would run 10, 100, 30, 500, so the
    // order of the keys alone would not give this list.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {10, 10000}, {30, 30000}, {100, 100000}, {500, 500000}};
    for (std::size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(packs[i].price, expected[i].first);
        EXPECT_EQ(packs[i].quantity, expected[i].second);
        // The id of a pack is its price written as text, and that is what buyTokens takes.
        EXPECT_EQ(packs[i].id, std::to_string(expected[i].first));
    }
}

// A downloaded configuration may carry a pack whose key is not a price: it never reaches the
// premium purchase, and the good packs stay on sale.
TEST_F(GameCShop, PackKeyThatIsNotANumberIsRefused) {
    // "5x" starts with a number but is not one throughout, "30" has a good key and a quantity that
    // is text, and 99999999999 is beyond the 32-bit limit of 4294967295. The packs for 10 and 20
    // remain.
    reg.game.config["items"]["tokens"] = Json::parse(R"({"10": 10000, "abc": 5, "5x": 7, "-3": 9, "": 1,
                                                           "1e3": 4, "30": "lots", "99999999999": 1, "20": 20000})");
    const auto packs = CShop::tokenPacks(reg.game.config);
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].id, "10");
    EXPECT_EQ(packs[1].id, "20");
    // Payment would go through, so each refusal below comes from the pack itself.
    reg.game.premiumPays = true;
    for (const char* bad : {"abc", "5x", "-3", "", "1e3", "30"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(shop.buyTokens(bad));
    }
    EXPECT_FALSE(has(calls(), "consumePremium"));
    EXPECT_EQ(profile->tokens, 0u);
}

TEST_F(GameCShop, BuyTokenPack) {
    shop.buyTokens("30");
    // The premium purchase is asked for and refused, so no tokens arrive and nothing is saved.
    EXPECT_EQ(calls(), std::vector<std::string>{"consumePremium 30 tokens null"});
    EXPECT_EQ(profile->tokens, 0u);

    reg.game.premiumPays = true;
    clearCalls();
    EXPECT_TRUE(shop.buyTokens("30"));
    EXPECT_EQ(profile->tokens, 30000u);
    // The sound belongs to a paid pack and is logged by the sound fake, apart from the game calls.
    EXPECT_EQ(sound.log.calls, std::vector<std::string>{"playMassCoin"});
    EXPECT_TRUE(has(calls(), "save "));
}

TEST_F(GameCShop, BuyLivesRefillsOnlyWhenPaid) {
    struct Case {
        const char* name;
        bool premiumPays;
        std::uint32_t livesAfter;
    };
    const std::vector<Case> cases = {
        {"short of premium currency", false, 0},
        {"paid: a full refill", true, game::Member::MAX_LIVES()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 0 makes a partial refill differ from a full one.
        profile->lives = 0;
        reg.game.premiumPays = c.premiumPays;
        clearCalls();
        EXPECT_EQ(shop.buyLives(), c.premiumPays);
        ASSERT_FALSE(calls().empty());
        // The price is asked for first in both cases; the lives depend on the answer.
        EXPECT_EQ(calls().front(), "consumePremium 3 lives null");  // the shipped items.lives
        EXPECT_EQ(profile->lives, c.livesAfter);
    }
}

TEST_F(GameCShop, OffersTheVisiblePowerupsAsTheProfileHoldsThem) {
    retune();  // the shipped power-ups, "invincibility" among the hidden ones
    // Put in the middle of the list, so matching the profile with the shipped power-ups by
    // position would pair the wrong records. Its name must not be offered.
    profile->powerups.insert(profile->powerups.begin() + 1, std::make_shared<game::Powerup>("retired", 4, 7, 1));
    game::CPowerup powerups;
    powerups.setup(profile->powerups);
    game::G::cpowerup = &powerups;
    const auto offered = shop.offeredPowerups();
    std::vector<std::string> names;
    for (const auto& p : offered) {
        names.push_back(p->name);
        // The profile's own record: an upgrade shows on the tab at once.
        EXPECT_NE(std::find(profile->powerups.begin(), profile->powerups.end(), p), profile->powerups.end());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"bonus", "boots", "magnet"}));
}

TEST_F(GameCShop, WithoutAProfileNothingIsSold) {
    CShop bare;
    // Enough for the shirt at 5000, so the refusal comes from the missing profile and not from the
    // price.
    profile->tokens = 100000;
    bare.buySkin(1);
    bare.upgradePowerup("boots");
    EXPECT_FALSE(bare.buyTokens("10"));
    EXPECT_FALSE(bare.buyLives());
    // No screen opens either: without a profile the shop stops before it looks at tokens or asks
    // for payment.
    EXPECT_TRUE(calls().empty());
}

}
