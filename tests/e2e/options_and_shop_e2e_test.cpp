// The options dialog and the premium shop of the real game on the manual clock: the sound
// switches reach the mixer and outlive a restart, Support and Fan page open their addresses,
// Reset asks before it logs out, the header hides the offerwall without a provider, the premium
// shop answers on a device without a store, and a chosen shirt outlives a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controller/c_shop.hpp"
#include "game/controller/c_sound.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/shop/v_shop.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"
#include "lib/minigames/view/misc/v_mini_game_options_dialog.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_dialog.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/containers/finite_list.hpp"
#include "lib/widgets/containers/infinite_container.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_toggle.hpp"
#include "lib/widgets/text/text.hpp"
#include "support/game/game_session.hpp"

using game::G;
using testing_support::GameSession;

namespace {

// The desktop's device, as the start-up gives it: an installed app of type "desktop".
void onTheDesktop(game::CMain& main, platform::AppStage& stage) {
    // Runs inside the boot's setup callback, so the device is in place for the start. The stage is
    // handed on and has to outlive the game.
    main.external().device = std::make_unique<lib::DeviceAPIDesktop>(stage);
}

// Fixture for one game that a test may boot several times. The helpers look everything up through
// the session on each call, so they follow the game across a restart, and tests fetch their
// dialogs and channels again after boot(). Opened addresses and restart requests are recorded in
// members instead of being carried out.
class OptionsAndShopE2E : public ::testing::Test {
protected:
    // Boots (again, on the same storage) as the desktop does, with the pages opened recorded.
    ::testing::AssertionResult boot() {
        // The callback is applied to the game of each boot, so a restart gets the same device,
        // addresses and recorders again.
        auto booted = s.boot({}, [this](game::CMain& main) {
            onTheDesktop(main, stage);
            main.config()["supportUrl"] = "https://help.zelmo.example/ask";
            main.config()["fbPageUrl"] = "https://fans.zelmo.example/page";
            main.openUrl = [this](const std::string& url) { opened.push_back(url); };
            // Counts the request to start again instead of obeying it, so a logout can be observed
            // from the running test.
            main.bootHandler = [this] { ++reboots; };
        });
        // Only a game that did boot can be worked on; a failed result is passed to the caller's
        // ASSERT.
        if (booted) s.skipMenuHints();
        return booted;
    }

    // An unchecked cast: it needs a booted game whose sounds object is a CSound.
    game::CSound& sound() { return *static_cast<game::CSound*>(s.main().sounds); }
    game::VHeader& header() { return *s.ui().main->header; }

    lib::VMiniGameOptionsDialog* openOptions() {
        // EXPECT, not ASSERT, because a fatal assertion needs a function that returns void. A
        // failure shows as a null result, which the callers check.
        EXPECT_TRUE(s.tap(header().options));
        lib::VMiniGameOptionsDialog* options = nullptr;
        s.waitFor([&] { return (options = s.dialogShown<lib::VMiniGameOptionsDialog>()) != nullptr; }, 2);
        if (options) s.wait(0.5);  // its entrance
        return options;
    }
    static lib::Button* item(lib::VMiniGameOptionsDialog* options, std::size_t index) {
        const auto& items = options->list()->items();
        // Gives null both for an index past the end and for an item that is not a button, so a
        // changed list fails a check instead of crashing.
        return index < items.size() ? dynamic_cast<lib::Button*>(items[index]) : nullptr;
    }
    std::string shownText(lib::VMiniGameDialog* dialog) {
        // A missing dialog or message reads as an empty text, which then fails the comparison with
        // the expected one.
        return dialog && dialog->message() ? dialog->message()->text() : std::string();
    }
    // The alert standing over everything (alerts go on the display root, above the dialogs).
    lib::VMiniGameDialogMessage* alertShown() {
        auto* root = s.main().gameAssets()->displayRoot();
        // Goes from the last child, which is drawn on top, to the first. The test and the
        // decrement share one expression, so three children give 2, 1, 0, and an empty root never
        // enters the loop with a wrapped index.
        for (std::size_t i = root->numChildren(); i-- > 0;) {
            auto* alert = dynamic_cast<lib::VMiniGameDialogMessage*>(root->childAt(i));
            if (alert && GameSession::shown(alert)) return alert;
        }
        return nullptr;
    }
    std::string t(const std::string& key) { return s.main().lang->t(key); }

    testing_support::FakeAppStage stage;  // before the session: the game's device stands on it
    GameSession s;
    std::vector<std::string> opened;
    int reboots = 0;
};

TEST_F(OptionsAndShopE2E, SoundSwitchesMuteTheMixerAndOutliveARestart) {
    ASSERT_TRUE(boot());
    const std::string music(game::CSound::BG_MUSIC);
    // Held across the switch below, so the stop is checked on the very channel that was playing
    // and not on a new lookup.
    auto loop = sound().bg()->channelOf(music);
    ASSERT_NE(loop, nullptr) << "the music plays on the menu";
    // The music has to be audible first, or the later silence would prove nothing.
    EXPECT_GT(loop->soundTransform().volume, 0);

    lib::VMiniGameOptionsDialog* options = openOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->soundFx()->selected());
    EXPECT_TRUE(options->soundBg()->selected());
    ASSERT_TRUE(s.tap(options->soundBg()));
    ASSERT_TRUE(s.tap(options->soundFx()));
    EXPECT_FALSE(loop->isPlaying()) << "the music stops at once";
    EXPECT_FALSE(sound().fxEnabled());
    EXPECT_FALSE(sound().bgEnabled());
    // An effect played now is silent.
    auto click = sound().fx()->play(std::string(game::CSound::SOUND_CLICK));
    // A muted effect still gets a channel; the switch works through its volume and does not refuse
    // to play.
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->soundTransform().volume, 0);

    ASSERT_TRUE(boot()) << "a restart";
    EXPECT_FALSE(sound().fxEnabled());
    EXPECT_FALSE(sound().bgEnabled());
    // Two outcomes are fine after a start with the music off: no channel for the loop at all, or
    // one at volume 0.
    if (auto silent = sound().bg()->channelOf(music)) {
        EXPECT_EQ(silent->soundTransform().volume, 0) << "a loop started with the music off is silent";
    }
    options = openOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->soundFx()->selected()) << "the switches show what was kept";
    EXPECT_FALSE(options->soundBg()->selected());
    // Only the music is switched back on. The last boot must then find effects off and music on,
    // which shows that the two settings are kept separately.
    ASSERT_TRUE(s.tap(options->soundBg()));
    auto back = sound().bg()->channelOf(music);
    ASSERT_NE(back, nullptr) << "music on: the loop starts again";
    EXPECT_TRUE(back->isPlaying());
    // The volume returns to the game's own music level, not merely to something above zero.
    EXPECT_DOUBLE_EQ(back->soundTransform().volume, sound().transformMusic.volume);

    ASSERT_TRUE(boot());
    EXPECT_FALSE(sound().fxEnabled());
    EXPECT_TRUE(sound().bgEnabled());
}

TEST_F(OptionsAndShopE2E, SupportAndFanPageOpenTheirAddresses) {
    ASSERT_TRUE(boot());
    struct Case {
        std::size_t item;
        const char* label;
        const char* url;
    };
    const Case cases[] = {{2, "lib.general.support", "https://help.zelmo.example/ask"},
                          {3, "lib.fb.fanpage", "https://fans.zelmo.example/page"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied for each case, so the comparison below sees only this button's address.
        opened.clear();
        lib::VMiniGameOptionsDialog* options = openOptions();
        ASSERT_NE(options, nullptr);
        lib::Button* button = item(options, c.item);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->label(), nullptr);
        // The items are found by position; the label confirms that the position still holds the
        // expected entry before it is tapped.
        EXPECT_EQ(button->label()->text(), t(c.label));
        ASSERT_TRUE(s.tap(button));
        s.wait(1);  // the installed app opens the support page half a second later
        // Comparing the whole list also catches an address opened twice.
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
        // Closed before the next case, whose openOptions() would otherwise find this dialog still
        // standing.
        ASSERT_TRUE(s.tap(options->close()));
        s.wait(0.5);
    }
}

TEST_F(OptionsAndShopE2E, ResetAsksFirstAndThenLogsOut) {
    ASSERT_TRUE(boot());
    lib::VMiniGameOptionsDialog* options = openOptions();
    ASSERT_NE(options, nullptr);
    // With five entries Reset is the last, at index 4; the support and fan page entries sit at 2
    // and 3.
    ASSERT_EQ(options->list()->items().size(), 5u) << "the desktop is an installed app: Reset is offered";
    lib::Button* reset = item(options, 4);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->label()->text(), t("lib.login.reset"));

    ASSERT_TRUE(s.tap(reset));
    lib::VMiniGameDialogConfirm* prompt = nullptr;
    ASSERT_TRUE(s.waitFor([&] { return (prompt = s.dialogShown<lib::VMiniGameDialogConfirm>()) != nullptr; }, 2));
    EXPECT_EQ(shownText(prompt), t("lib.login.resetConfirm"));
    s.wait(0.5);
    ASSERT_TRUE(s.tap(prompt->reject()));
    s.wait(1);
    // The second of waiting before this gives a wrongly started logout time to show.
    EXPECT_EQ(reboots, 0) << "refused: nothing happens";

    // After the refusal the options dialog is shown again by itself, so the header button is not
    // tapped a second time.
    ASSERT_TRUE(s.waitFor([&] { return s.dialogShown<lib::VMiniGameOptionsDialog>() != nullptr; }, 2));
    ASSERT_TRUE(s.tap(item(options, 4)));
    ASSERT_TRUE(s.waitFor([&] { return (prompt = s.dialogShown<lib::VMiniGameDialogConfirm>()) != nullptr; }, 2));
    s.wait(0.5);
    ASSERT_TRUE(s.tap(prompt->accept()));
    // A guest is asked once more, since a dropped guest account cannot come back.
    lib::VMiniGameDialogConfirm* guest = nullptr;
    // The first prompt may still be found while the second opens, so the wait accepts only a
    // dialog other than prompt.
    ASSERT_TRUE(s.waitFor(
        [&] { return (guest = s.dialogShown<lib::VMiniGameDialogConfirm>()) != nullptr && guest != prompt; }, 2));
    s.wait(0.5);
    ASSERT_TRUE(s.tap(guest->accept()));
    // Two confirmations lead to exactly one new start.
    EXPECT_TRUE(s.waitFor([&] { return reboots == 1; }, 2)) << "logged out: the game starts again";
}

TEST_F(OptionsAndShopE2E, NoOfferwallProviderNoFreeButton) {
    ASSERT_TRUE(boot());
    ASSERT_EQ(header().type().value_or(""), game::VHeader::TYPE_MENU);
    // Shows that the header itself is up, so the hidden offerwall button below is not just part of
    // a hidden header.
    EXPECT_TRUE(GameSession::shown(header().options));
    EXPECT_FALSE(header().offerwall->visible());
    // Besides being hidden, the button has no action behind it.
    EXPECT_FALSE(header().offerwallFn);
}

TEST_F(OptionsAndShopE2E, ThePremiumShopListsTheDesktopPacksAndSaysNoStore) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(s.tap(header().shop));
    ASSERT_TRUE(s.waitFor([&] { return s.ui().shop() && GameSession::shown(s.ui().shop()); }, 3));
    // The premium button is reached through the token shop, so that is opened first and the button
    // must be visible there.
    ASSERT_TRUE(GameSession::shown(header().premium));
    ASSERT_TRUE(s.tap(header().premium));
    lib::VMiniGamePaymentDialog* shop = nullptr;
    ASSERT_TRUE(s.waitFor([&] { return (shop = s.dialogShown<lib::VMiniGamePaymentDialog>()) != nullptr; }, 2));
    s.wait(0.5);
    ASSERT_EQ(shop->items().size(), 4u) << "the desktop's packs from the configuration";
    EXPECT_FALSE(shop->offerwall()->visible());
    // The tap goes to the renderer of the first pack, and the number of items alone does not prove
    // that one was built.
    ASSERT_GE(shop->list()->numItemRenderers(), 1u);

    const std::uint32_t premium = s.main().account().premium;
    ASSERT_TRUE(s.tap(shop->list()->getItemRenderer(0)));
    lib::VMiniGameDialogMessage* answer = nullptr;
    // This alert stands on the display root, above the dialogs, hence alertShown() and not
    // dialogShown().
    ASSERT_TRUE(s.waitFor([&] { return (answer = alertShown()) != nullptr; }, 2));
    EXPECT_EQ(shownText(answer), t("lib.general.notAvailable"));
    // An unavailable store must leave the balance as it was.
    EXPECT_EQ(s.main().account().premium, premium);
}

TEST_F(OptionsAndShopE2E, WithoutAPriceListThePremiumShopSaysSoInsteadOfOpeningEmpty) {
    // A device of a type the configuration has no price list for.
    ASSERT_TRUE(s.boot(
        {}, [this](game::CMain& main) { main.external().device = std::make_unique<lib::DeviceAPI>(stage, "kiosk"); }));
    // The fixture's boot() would install the desktop device, so this test boots the session itself
    // and repeats this step by hand.
    s.skipMenuHints();
    // With no premium currency the token pack cannot be paid for, which sends the player on to the
    // premium shop.
    s.main().account().premium = 0;
    ASSERT_FALSE(G::cshop->buyTokens(game::CShop::tokenPacks(s.main().config()).front().id));
    lib::VMiniGameDialogMessage* answer = nullptr;
    ASSERT_TRUE(s.waitFor([&] { return (answer = alertShown()) != nullptr; }, 2));
    EXPECT_EQ(shownText(answer), t("lib.general.notAvailable"));
    EXPECT_EQ(s.dialogShown<lib::VMiniGamePaymentDialog>(), nullptr);
    ASSERT_TRUE(s.tap(answer->close()));
    s.wait(0.5);
    // The payments must not stay marked as open after the alert, or a later request would find
    // them still busy.
    EXPECT_FALSE(s.main().payments->isOpen()) << "the shop can be asked for again";
}

TEST_F(OptionsAndShopE2E, AChosenShirtOutlivesARestart) {
    ASSERT_TRUE(boot());
    const std::vector<std::uint32_t> offered = game::CShop::skinList(s.main().config());
    ASSERT_GE(offered.size(), 2u);
    const std::uint32_t first = G::member->selectedSkin;
    // Makes a second shirt owned, worn and saved, so the storage holds a choice different from the
    // one made next.
    G::member->skins.push_back(offered[1]);
    G::member->selectedSkin = offered[1];
    G::member->save();
    // If both were the same shirt, the final check would pass even when the new choice was never
    // stored.
    ASSERT_NE(first, offered[1]);

    G::cshop->buySkin(first);  // the shop's choice of a shirt already owned
    EXPECT_EQ(G::member->selectedSkin, first);
    // No game time passes between the choice and the restart, so buySkin() itself has to store it.
    ASSERT_TRUE(boot()) << "quit at once and start again";
    EXPECT_EQ(G::member->selectedSkin, first);
}

}
