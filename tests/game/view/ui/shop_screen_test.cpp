// The shop screen on the null renderer: opened with its set-up record, tapped through the
// stage, the confirmations answered by the screen-flow fake, purchases through the real CShop.
#include "game/view/ui/shop/v_shop.hpp"

#include <gtest/gtest.h>

#include "game/model/member.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "game/view/ui/screen_fixture.hpp"
#include "game/view/ui/shop/v_shop_design_browser.hpp"
#include "game/view/ui/shop/v_shop_item_list.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "lib/widgets/controls/tab_set.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"

namespace {

using namespace game;
using testing_support::ScreenTest;

// Drives the shop view as a player would: open() hands it a set-up record, taps go through the
// stage, and answer() settles the confirmation prompt a purchase raised. The record's callbacks
// lead to the fixture's shop controller for purchases, to the preview fake for shirts, and to the
// `asked` log for navigation. Tests then read the widgets and the profile the controller changed.
// A test prepares the profile before open(), and calls answer() only after a tap that prompted.
class GameShopScreen : public ScreenTest {
protected:
    GameShopScreen() {
        // The world's root takes ownership of the view; shopView is only a borrowed pointer,
        // usable as long as the root keeps the child.
        shopView = world.root->addChild(std::make_unique<VShop>());
        shopView->resize(640, 960);
    }
    void open(int index) {
        VShop::Setup s;
        s.selectedIndex = index;
        s.member = profile.get();
        s.backFn = [this] { asked.push_back("back"); };
        // The owned shirts go in by address, while the selected one is read at this moment.
        // Changing profile->selectedSkin after open() therefore does not alter this record.
        s.ownedSkins = &profile->skins;
        s.currentSkin = profile->selectedSkin;
        s.previewSkinFn = [this](std::uint32_t id) { preview.previewSkin(id); };
        s.buySkinFn = [this](std::uint32_t id) { shop.buySkin(id); };
        s.powerups = profile->powerups;
        s.upgradePowerupsFn = [this](const std::string& name) { shop.upgradePowerup(name); };
        s.buyTokensFn = [this](const std::string& id) { shop.buyTokens(id); };
        s.tabChangeFn = [this](int i) { asked.push_back("tab " + std::to_string(i)); };
        shopView->setup(std::move(s));
        world.settle();
    }
    // Answers the open confirmation prompt.
    void answer(bool yes) {
        // A refusal arrives as a rejection, not as a resolved false, so the purchase code is
        // tested on its failure path. Callers check the profile right after this returns, which is
        // why the settling is done here.
        if (yes) reg.cui.confirmAnswer.resolve(true);
        else reg.cui.confirmAnswer.reject("cancelled");
        world.settle();
    }
    VShopDesignBrowser& browser() { return *shopView->browser(); }

    VShop* shopView = nullptr;
    std::vector<std::string> asked;
};

TEST_F(GameShopScreen, OpensOnTheShirtsTabWithIndexZeroOrNone) {
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        // The log outlives one opening; without this the second pass would compare four entries
        // with the expected two.
        asked.clear();
        open(index);
        EXPECT_EQ(shopView->tabSet()->selectedIndex(), 1);
        EXPECT_EQ(shopView->list()->current(), shopView->browser());
        // One opening reports its tab twice, whichever of the two indices was asked for, so a
        // change in the number of notifications fails here too.
        EXPECT_EQ(asked, (std::vector<std::string>{"tab 1", "tab 1"}));
    }
    world.tapOn(*shopView->tabTokens());
    EXPECT_EQ(shopView->list()->current(), shopView->tokensList());
    world.tapOn(*shopView->backButton());
    EXPECT_EQ(asked.back(), "back");
}

TEST_F(GameShopScreen, ShirtBrowserArrowsPricesAndPreview) {
    open(1);
    EXPECT_EQ(browser().skinId(), 0u);
    EXPECT_FALSE(browser().left()->visible());  // the first shirt of the list
    EXPECT_TRUE(browser().right()->visible());
    // The profile starts with shirt 0 owned and selected, hence no price and a button that selects
    // instead of buying.
    EXPECT_FALSE(browser().price()->visible());  // owned
    EXPECT_EQ(browser().buy()->label()->text(), world.lang.t("lib.general.select"));
    EXPECT_EQ(preview.calls, std::vector<std::string>{"previewSkin 0"});

    world.tapOn(*browser().right());
    EXPECT_EQ(browser().skinId(), 1u);
    EXPECT_EQ(browser().price()->label()->text(), "5,000");
    EXPECT_EQ(browser().price()->iconImage()->texture(), world.theme().picture("icon_tokens"));
    EXPECT_EQ(browser().buy()->label()->text(), world.lang.t("lib.general.purchase"));
    // Walk to the end of the list: shirts 2 and 10 are never offered.
    std::vector<std::uint32_t> seen = {0, 1};
    // The loop ends only because the right arrow is hidden on the last shirt. With 0 and 1 already
    // seen, eight more taps give the ten ids expected below.
    while (browser().right()->visible()) {
        world.tapOn(*browser().right());
        seen.push_back(browser().skinId());
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1, 3, 4, 5, 6, 7, 8, 9, 11}));
    EXPECT_EQ(browser().price()->label()->text(), "60");
    EXPECT_EQ(browser().price()->iconImage()->texture(), world.theme().picture("icon_bucks"));
    EXPECT_TRUE(browser().left()->visible());
    EXPECT_EQ(preview.calls.back(), "previewSkin 11");
}

TEST_F(GameShopScreen, BuyingAShirtAsksFirst) {
    // Exactly the price of shirt 1, so the accepted purchase must leave 0 tokens and a refused one
    // all 5,000.
    profile->tokens = 5000;
    open(1);
    world.tapOn(*browser().right());
    world.tapOn(*browser().buy());
    EXPECT_EQ(reg.cui.log.calls.back(), "showConfirm " + world.lang.t("general.confirmPurchase"));
    answer(false);  // refused: nothing changes
    EXPECT_EQ(profile->tokens, 5000u);
    EXPECT_EQ(profile->skins, std::vector<std::uint32_t>{0});

    // No arrow is tapped again: the browser has to stay on shirt 1 after the refusal for this
    // second attempt to buy the same shirt.
    world.tapOn(*browser().buy());
    answer(true);
    EXPECT_EQ(profile->tokens, 0u);
    EXPECT_EQ(profile->skins, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(profile->selectedSkin, 1u);
    EXPECT_EQ(reg.cui.log.calls.back(), "showMenu");
    EXPECT_EQ(preview.calls.back(), "unloadSkins");
}

TEST_F(GameShopScreen, OwnedShirtIsSelectedWithoutPrompt) {
    profile->skins = {0, 3};
    open(1);
    // Two taps lead from 0 over 1 to 3, as shirt 2 is not in the list.
    world.tapOn(*browser().right());
    world.tapOn(*browser().right());
    ASSERT_EQ(browser().skinId(), 3u);
    EXPECT_FALSE(browser().price()->visible());
    // Drops what opening and browsing logged, so the two calls counted below come from the button
    // alone: first the save, then the menu.
    clearCalls();
    world.tapOn(*browser().buy());
    ASSERT_EQ(calls().size(), 2u) << ::testing::PrintToString(calls());
    EXPECT_EQ(calls()[0].rfind("localSave ", 0), 0u) << "the choice is kept on the device";
    EXPECT_NE(calls()[0].find("\"selectedSkin\":3"), std::string::npos);
    EXPECT_EQ(calls()[1], "ui showMenu");
    EXPECT_EQ(profile->selectedSkin, 3u);
}

TEST_F(GameShopScreen, TokenPackRows) {
    open(3);
    VShopItemList* list = shopView->tokensList();
    ASSERT_NE(list, nullptr);
    // Each pair is the item's id, which is also its price text, and the tokens it brings: "30"
    // costs 30 and gives 30,000.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"10", "10,000"}, {"30", "30,000"}, {"100", "100,000"}, {"500", "500,000"}};
    // Below any valid position, so a first row at y = 0 still passes; after that each row must lie
    // strictly under the one before.
    float lastY = -1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        VShopItemRenderer* row = list->getItem(expected[i].first);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->titleText()->text(), expected[i].second + " " + world.lang.t("general.tokens"));
        // The picture is numbered by the row's place, not by its id: the "100" pack, third in the
        // list, uses icon_tokens_2.
        EXPECT_EQ(row->iconImage()->texture(), world.theme().picture("icon_tokens_" + std::to_string(i), "shop"));
        EXPECT_EQ(row->priceTag()->label()->text(), expected[i].first);
        EXPECT_EQ(row->levelTag()->text(), world.lang.t("lib.general.purchase"));
        EXPECT_GT(row->y(), lastY);
        lastY = row->y();
    }
    reg.game.premiumPays = true;
    world.tapOn(*list->getItem("30"));
    EXPECT_EQ(reg.cui.log.calls.back(), "showConfirm " + world.lang.t("general.confirmPurchase"));
    answer(true);
    EXPECT_EQ(profile->tokens, 30000u);
}

TEST_F(GameShopScreen, PowerupUpgradeFromLevelEightToTheMaximum) {
    // Levels are stored from zero and shown from one: 8 reads as 9 on the row, and the upgrade to
    // 9 reads as 10, the maximum.
    profile->powerups[1]->level = 8;  // boots
    profile->tokens = 729000;
    open(2);
    // The same row pointer is read again after the purchase, so the list has to refresh its rows
    // in place and not rebuild them.
    VShopItemRenderer* boots = shopView->powerupList()->getItem("boots");
    ASSERT_NE(boots, nullptr);
    EXPECT_EQ(boots->levelTag()->text(), world.lang.t("lib.general.lvl") + "\n9");
    EXPECT_EQ(boots->priceTag()->label()->text(), "729,000");
    EXPECT_EQ(boots->titleText()->text(), world.lang.t("general.powerup.boots"));
    world.tapOn(*boots);
    EXPECT_EQ(reg.cui.log.calls.back(), "showConfirm " + world.lang.t("general.confirmUpgrade"));
    answer(true);
    EXPECT_EQ(profile->powerups[1]->level, 9u);
    EXPECT_EQ(profile->tokens, 0u);
    // The profile's change refreshed the row: level 10, the max-level text without icon.
    EXPECT_EQ(boots->levelTag()->text(), world.lang.t("lib.general.lvl") + "\n10");
    EXPECT_EQ(boots->priceTag()->label()->text(), world.lang.t("general.powerup.maxLevel"));
    EXPECT_FALSE(boots->priceTag()->icon()->visible());
    EXPECT_FALSE(boots->enabled());
    const auto before = reg.cui.log.calls.size();
    world.tapOn(*boots);
    EXPECT_EQ(reg.cui.log.calls.size(), before);  // no prompt
}

TEST_F(GameShopScreen, CleanupDisconnectsFromTheProfile) {
    open(2);
    open(2);  // a repeated set-up connects once
    // Fetched before the cleanup and read after it. Still connected, the row would turn from 1 to
    // 5 on the dispatch below, also if the second set-up had left an extra connection behind.
    VShopItemRenderer* bonus = shopView->powerupList()->getItem("bonus");
    shopView->cleanup();
    profile->powerups[0]->level = 4;
    profile->signalPowerupChanged.dispatch();
    EXPECT_EQ(bonus->levelTag()->text(), world.lang.t("lib.general.lvl") + "\n1");
}

}
