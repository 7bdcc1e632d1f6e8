/*
 * Boots a complete MiniGame on the packaged assets and follows it through the login screen to the
 * end of the boot. BootWorld builds the game with make(); a test may exchange the server or the
 * platform services after that and before boot(), and settle() then lets timers, tweens and
 * promises run. The storage belongs to the world and not to the game, so a second game made in the
 * same world finds what the first one saved.
 */
#include <gtest/gtest.h>

#include "lib/loading/asset_names.hpp"
#include "lib/localization/lang.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_assets.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/mini_game_server_local.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/tween/tween_manager.hpp"
#include "server_fixture.hpp"
#include "support/fake_app_stage.hpp"

using namespace lib;

namespace {
// The configuration server's answer, as the configuration service folds it: files by name.
struct FixedConfig : ConfigAPI {
    Json files;
    explicit FixedConfig(Json f) : files(std::move(f)) {}
    Promise load() override { return Promise::resolvedWith(files); }
};

// A social login the player cancels: the stand-alone client connects only as a guest.
struct CancellingServer : MiniGameServerLocal {
    int attempts = 0;
    Promise connection() override {
        ++attempts;
        // The flag facebookConnect in the configuration tells the two login choices apart: if it
        // is true the login is rejected, otherwise the local connection goes ahead. The counter
        // above rises in both cases.
        if (game && game->config().value("facebookConnect", false) == true) return Promise::rejectedWith("cancelled");
        return MiniGameServerLocal::connection();
    }
};

// A device with a social network (its login is the server client's business here).
struct SocialNetwork : FacebookAPI {
    bool isAvailable() const override { return true; }
};

// A boot on the packaged assets with a headless display, on the manual clock.
struct BootWorld {
    testing_support::ManualLoop loop;
    testing_support::TempStorage storage;
    testing_support::FakeAppStage appStage;
    platform::TweenManager tweens;
    std::unique_ptr<MiniGame> game;
    int reboots = 0;

    BootWorld() { setPackagedDirectory(ZLM_ASSETS_DIR); }
    ~BootWorld() {
        // The game is destroyed while the packaged directory is still set. That directory is a
        // global setting, so it is cleared afterwards to keep it from reaching the next test.
        game.reset();
        setPackagedDirectory({});
    }

    // Builds a fresh game that has not been booted. The preset is in the configuration before the
    // boot starts, while files is what the configuration service will answer during it. References
    // to a game from an earlier call become invalid.
    MiniGame& make(Json preset = Json::object(), Json files = Json{{"config", {{"sharedVersion", 3}}}}) {
        // Without this reset the new game would be constructed while the old one is still alive,
        // because the assignment below destroys the old one last, and both would use the same
        // stage.
        game.reset();
        game = std::make_unique<MiniGame>("test", appStage);
        game->languages = {"en", "fr", "de", "pt", "es"};
        game->config() = std::move(preset);
        game->external().config = std::make_unique<FixedConfig>(std::move(files));
        auto assets = std::make_unique<MiniGameAssets>(
            MiniGameAssetsContext{loop.loop, tweens, std::make_shared<platform::FontRegistry>()});
        // setAssets takes over the ownership, so a plain pointer is kept for building the folder
        // chain afterwards.
        MiniGameAssets* raw = assets.get();
        game->setAssets(std::move(assets));
        // A request to reboot is only counted; no new game is started.
        game->bootHandler = [this] { ++reboots; };
        chain = raw->makeFolderChain("");
        return *game;
    }
    Promise boot() { return game->init(chain); }
    // Runs 50 rounds of 50 ms, 2.5 seconds in all. The small steps let a finished tween start a
    // timer, or a timer start a tween, within the same call. Tweens count in seconds, so 0.05 is
    // the same step as 50.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            loop.advance(50);
            tweens.advance(0.05);
            loop.drain();
        }
    }
    std::shared_ptr<AssetFolder> chain;
};
}

TEST(MiniGameBoot, FirstStartShowsTheLoginScreenAndTheGuestChoiceReachesTheGame) {
    BootWorld w;
    MiniGame& game = w.make(Json{{"restUrl", ""}, {"lang", "it"}});
    Promise booted = w.boot();
    w.settle();
    ASSERT_NE(game.ui->home(), nullptr) << "no cached account: the login screen";
    EXPECT_TRUE(game.ui->home()->visible());
    // The boot waits for a choice on the login screen, so its promise must still be pending here
    // and may be fulfilled only after connectFn.
    EXPECT_TRUE(booted.isPending());
    EXPECT_EQ(game.lang->language(), "en") << "a language the game does not offer loads English";
    EXPECT_TRUE(game.lang->has("lib.error.title"));

    game.ui->home()->connectFn(false);  // the guest
    w.settle();
    ASSERT_TRUE(booted.isFulfilled());
    EXPECT_FALSE(game.ui->home()->visible());
    EXPECT_FALSE(game.ui->splashOnStage()) << "a finished boot hides the splash";
    // The preset did not contain this value; it comes from the files that make() passes by
    // default, so the service's answer has been merged into the configuration.
    EXPECT_EQ(game.config()["sharedVersion"], 3);
}

TEST(MiniGameBoot, ACancelledSocialLoginShowsNoErrorAndTheLoginScreenAgain) {
    BootWorld w;
    MiniGame& game = w.make();
    auto server = std::make_unique<CancellingServer>();
    CancellingServer* raw = server.get();
    // The server has to be exchanged before the boot, which makes the connection through it. The
    // raw pointer stays usable because the game keeps the object.
    game.server = std::move(server);
    game.external().facebook = std::make_unique<SocialNetwork>();
    Promise booted = w.boot();
    w.settle();
    ASSERT_NE(game.ui->home(), nullptr);
    // An error dialog would be one more child of the display root, so the count taken before the
    // login is what the later count is compared with.
    const std::size_t rootChildren = game.assets->displayRoot()->numChildren();
    game.ui->home()->connectFn(true);
    w.settle();
    EXPECT_EQ(raw->attempts, 1);
    EXPECT_EQ(game.assets->displayRoot()->numChildren(), rootChildren) << "\"cancelled\" shows no error dialog";
    EXPECT_TRUE(game.ui->home()->visible()) << "the login screen again";
    game.ui->home()->connectFn(false);
    w.settle();
    EXPECT_TRUE(booted.isFulfilled());
}

TEST(MiniGameBoot, ACachedAccountBootsWithoutTheLoginScreenInItsLanguage) {
    BootWorld w;
    {
        MiniGame& first = w.make();
        w.boot();
        w.settle();
        // The language is put on the account before the guest choice and the save, so that it
        // becomes part of what the next game finds in storage.
        first.account().language = "fr";
        first.ui->home()->connectFn(false);
        w.settle();
        (void)first.localSave(Json{{"tokens", 5}});
        w.settle();
    }
    // This call destroys the first game, which is why the reference to it ends with the block
    // above. Only the storage connects the two games.
    MiniGame& second = w.make();
    Promise booted = w.boot();
    w.settle();
    ASSERT_TRUE(booted.isFulfilled());
    EXPECT_EQ(second.ui->home(), nullptr) << "the cached account skips the login screen";
    EXPECT_EQ(second.lang->language(), "fr");
}

TEST(MiniGameBoot, PresetValuesWinUnlessEmpty) {
    BootWorld w;
    // The preset comes first and the answer of the configuration service second. restUrl is
    // present in both, so its check shows which side wins.
    MiniGame& game = w.make(Json{{"restUrl", "http://127.0.0.1:1/"}, {"staticUrl", ""}, {"inFacebook", false}},
                            Json{{"config", {{"restUrl", "http://file/"}, {"staticUrl", "http://static/"}}}});
    w.boot();
    w.settle();
    EXPECT_EQ(game.config()["restUrl"], "http://127.0.0.1:1/");
    EXPECT_EQ(game.config()["staticUrl"], "http://static/") << "an empty preset is dropped";
    // The chain was made before the boot, when the configured address was not yet known. Walking
    // the fallbacks to the last folder shows that the boot has passed the merged setting on to it.
    AssetFolder* last = w.chain.get();
    while (last->fallback()) last = last->fallback();
    EXPECT_EQ(last->url(), "http://static/") << "the remote folder takes staticUrl";
    game.ui->home()->connectFn(false);  // the boot ends, nothing is left waiting
    w.settle();
}

TEST(MiniGameBoot, SeveralErrorDialogsClosingRebootOnce) {
    BootWorld w;
    MiniGame& game = w.make();
    w.boot();
    w.settle();
    game.ui->home()->connectFn(false);
    w.settle();
    game.listenError(Value("boom"));
    game.listenError(Value("boom again"));  // no network: every uncaught error shows its dialog
    std::vector<VMiniGameDialogMessage*> dialogs;
    VMiniGameDisplayRoot* root = game.assets->displayRoot();
    for (std::size_t i = 5; i < root->numChildren(); ++i) {
        if (auto* d = dynamic_cast<VMiniGameDialogMessage*>(root->childAt(i))) dialogs.push_back(d);
    }
    ASSERT_EQ(dialogs.size(), 2u);
    // The dialogs are collected first and closed afterwards, because closing one may change the
    // root's list of children while it is being walked.
    for (auto* d : dialogs) d->close()->click();
    w.settle();
    // Both dialogs have been closed, and the boot handler may still have run only once.
    EXPECT_EQ(w.reboots, 1);
}

namespace {
// A platform whose own shop sells the currency.
struct ExternalShop : PaymentAPI {
    bool external = false;
    std::vector<std::string> opened;
    bool isExternal() const override { return external; }
    Promise openExternal(const std::string& serverId, const std::string& memberId, double) override {
        // Joining the two ids lets one string check both: server 32 and member 1 give "32-1".
        opened.push_back(serverId + "-" + memberId);
        return Promise::resolvedWith(true);
    }
};
// The stand-alone client, with reloads counted and a social login that fails.
struct CountingServer : MiniGameServerLocal {
    int reloads = 0;
    Promise connection() override {
        // Only the social login fails, and its reason differs from "cancelled", so the game has to
        // show an error. The guest login still works and can finish the boot.
        if (game && game->config().value("facebookConnect", false) == true)
            return Promise::rejectedWith("login.failed");
        return MiniGameServerLocal::connection();
    }
    Promise reload(bool save) override {
        // The call is counted and then carried out, so the game gets a real answer and goes on as
        // usual.
        ++reloads;
        return MiniGameServerLocal::reload(save);
    }
};
}

TEST(MiniGameBoot, ShellAnswersOfTheExternalShopAndTheCanvasLogin) {
    struct Case {
        const char* name;
        bool inFacebook;
        bool externalShop;
        std::vector<std::string> opened;
        int reloads;
        bool loginError;
    };
    // In the first row the server id preset below and the guest's member id must reach the shop,
    // followed by one reload. In the second row no shop is opened, and the error has to come from
    // the login during the boot.
    const Case cases[] = {
        {"an external shop opens, then the account reloads", false, true, {"32-1"}, 1, false},
        {"a failed social login in the canvas shows its error", true, false, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootWorld w;
        MiniGame& game = w.make(Json{{"inFacebook", c.inFacebook}, {"serverId", 32}});
        auto server = std::make_unique<CountingServer>();
        CountingServer* counted = server.get();
        game.server = std::move(server);
        game.external().facebook = std::make_unique<SocialNetwork>();
        auto shop = std::make_unique<ExternalShop>();
        ExternalShop* raw = shop.get();
        raw->external = c.externalShop;
        game.external().payment = std::move(shop);
        Promise booted = w.boot();
        w.settle();
        // The login screen does not have to appear in every case, so the guest choice is made only
        // if the screen exists and is visible. Without it a boot that waits for the choice would
        // stay pending and the assertion below would fail.
        if (game.ui->home() && game.ui->home()->visible()) game.ui->home()->connectFn(false);
        w.settle();
        ASSERT_TRUE(booted.isFulfilled());
        if (c.externalShop) game.payments->showPayments();
        // Opening the shop and the reload after it are finished through promises, so both counts
        // are read only after another settle.
        w.settle();
        EXPECT_EQ(raw->opened, c.opened);
        EXPECT_EQ(counted->reloads, c.reloads);
        bool loginError = false;
        VMiniGameDisplayRoot* root = game.assets->displayRoot();
        for (std::size_t i = 0; i < root->numChildren(); ++i) {
            auto* d = dynamic_cast<VMiniGameDialogMessage*>(root->childAt(i));
            // A dialog counts only if its text contains the translation of "lib.login.failed",
            // which is the server's reason "login.failed" with "lib." in front. Children of
            // another type give a null pointer and are skipped, and one match is enough.
            loginError =
                loginError ||
                (d && d->message() && d->message()->text().find(game.lang->t("lib.login.failed")) != std::string::npos);
        }
        EXPECT_EQ(loginError, c.loginError);
    }
}
