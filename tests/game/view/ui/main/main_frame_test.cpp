// The main frame, its header and the main menu, headless: the game theme over the packaged
// atlases, the null renderer, the manual clock; buttons are tapped through the stage.
#include <gtest/gtest.h>

#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/main/v_purchase_balls_button.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/text/timer.hpp"
#include "platform/display/texture.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/game/ui_world.hpp"

namespace {

using game::VHeader;

// Each test fills the header from a record whose actions write their names into taps, picks a mode
// on the main frame, and checks what is visible, where it stands and what a tap reports. Members
// are destroyed in reverse order, so the profile and the account die before the world that owns
// the frame, which is why the destructor detaches the header first. Some tests have cleaned up or
// disposed of the header by then, so its cleanup must bear being called again.
struct MainFrameTest : ::testing::Test {
    testing_support::GameUIWorld w;
    testing_support::ScopedRegistry reg;
    std::unique_ptr<game::Member> profile;
    lib::Member account;
    std::vector<std::string> taps;
    game::VMain* main = nullptr;

    MainFrameTest() {
        // The limits are in the registry before the profile and the frame are built: seven lives
        // at most and 900,000 ms, a quarter of an hour, for each refill.
        reg.game.config = lib::Json::parse(R"({"maxLives": 7, "lifeRecoverTime": 900000})");
        profile = std::make_unique<game::Member>();
        game::G::member = profile.get();
        // The layer owns the frame; main is a plain pointer that stays valid as long as the world
        // does.
        main = w.root->layerViews->addChild(std::make_unique<game::VMain>(w.theme()));
        main->resize(640, 960);
    }

    // The profile and the account go before the world that holds the header.
    ~MainFrameTest() override { main->header->cleanup(); }

    // The achievements type and the offerwall action stay unset here, which keeps those two
    // buttons hidden until a test fills them in.
    VHeader::Setup record() {
        VHeader::Setup s;
        s.member = profile.get();
        s.portalMember = &account;
        // The outer lambda makes the actions and the inner one is the action itself. It copies the
        // pointer to the name, which is fine for string literals, as they live for the whole
        // program.
        auto tap = [this](const char* name) { return [this, name] { taps.push_back(name); }; };
        s.tokenFn = tap("tokens");
        s.premiumFn = tap("premium");
        s.ballFn = tap("balls");
        s.shopFn = tap("shop");
        s.optionsFn = tap("options");
        s.requestsFn = tap("requests");
        s.rankingFn = tap("ranking");
        return s;
    }
    VHeader& header() { return *main->header; }
    // Time passes on the clock and on the frames together.
    void step(double seconds) {
        w.frame(seconds);
        w.loop.advance(seconds * 1000);
    }
    void tapCentre(platform::DisplayObject& o) {
        // The box is read at each call, because a change of mode can move a button. The tap goes
        // in through the world at that point, so a hidden button has to be passed over by the real
        // hit test.
        const platform::Rectangle b = o.bounds(nullptr);
        w.tap({b.x + b.width / 2, b.y + b.height / 2});
    }
    std::vector<std::string> shown() {
        VHeader& h = header();
        std::vector<std::string> names;
        // The order of this table fixes the order of the result, so the expected lists must name
        // the buttons in the same order.
        const std::pair<const char*, platform::DisplayObject*> all[] = {
            {"tokens", h.tokens},   {"premium", h.premium},           {"balls", h.balls},
            {"shop", h.shop},       {"options", h.options},           {"facebook", h.facebook},
            {"ranking", h.ranking}, {"achievements", h.achievements}, {"offerwall", h.offerwall}};
        for (auto [name, o] : all)
            if (o->visible()) names.push_back(name);
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(MainFrameTest, HeaderModeAfterEachScreen) {
    header().setup(record());
    EXPECT_EQ(shown(), (Names{"balls", "shop", "options", "facebook", "ranking"})) << "before the first mode";
    struct Case {
        const char* mode;
        Names shown;
        bool background;
    } cases[] = {{"menu", {"shop", "options", "facebook", "ranking"}, false},
                 {"worldcup", {"tokens", "balls"}, true},
                 {"worldcupUnlock", {"tokens", "premium"}, true},
                 {"arcade", {"tokens"}, true},
                 {"shop", {"tokens", "premium"}, true},
                 {"shopDesigns", {"tokens", "premium"}, false},
                 {"purchaseBalls", {"premium", "balls"}, true},
                 {"somethingElse", {}, true}};
    // The cases run one after another on the same header, so each also proves that the buttons of
    // the mode before it are gone. The last one shows the fallback: an unknown mode hides the
    // listed buttons, keeps the background and is still reported as the type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        main->setType(c.mode);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(main->background->visible(), c.background);
        EXPECT_EQ(header().type(), c.mode);
    }

    // An achievements back-end and an offerwall action add their buttons to the menu.
    VHeader::Setup full = record();
    full.achievementsType = "gc";
    full.offerwallFn = [this] { taps.push_back("offerwall"); };
    // The old record is cleaned up before the new one is set, as the header would otherwise have
    // been set up twice over the same profile. The mode is then chosen again to bring out the
    // added buttons.
    header().cleanup();
    header().setup(full);
    main->setType(VHeader::TYPE_MENU);
    EXPECT_EQ(shown(), (Names{"shop", "options", "facebook", "ranking", "achievements", "offerwall"}));
}

TEST_F(MainFrameTest, PositionsFollowTheWidthAndTheMode) {
    header().setup(record());
    const float W = 600;  // 640 less the frame's two paddings
    EXPECT_FLOAT_EQ(header().x(), 20);
    EXPECT_FLOAT_EQ(header().y(), 20);
    EXPECT_FLOAT_EQ(header().w(), W);
    EXPECT_FLOAT_EQ(main->views->x(), 20);
    EXPECT_FLOAT_EQ(main->views->y(), 100);
    // 840 units remain: 960 less the 100 above the views and the 20 below them.
    EXPECT_FLOAT_EQ(main->views->h(), 960 - 100 - 20);
    EXPECT_FLOAT_EQ(main->background->width(), 640);

    struct Case {
        const char* mode;
        float premiumX;
    } cases[] = {{"purchaseBalls", 0}, {"shop", W - 280}, {"worldcupUnlock", W - 280}, {"shopDesigns", W - 280}};
    // The premium counter is the one that moves. Next to the lives, which stay at 600 - 280 = 320,
    // it takes the left end at 0; in the other modes listed it stands at 320 itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        main->setType(c.mode);
        EXPECT_FLOAT_EQ(header().premium->x(), c.premiumX);
        EXPECT_FLOAT_EQ(header().balls->x(), W - 280);
        EXPECT_FLOAT_EQ(header().tokens->x(), 0);
    }
    VHeader& h = header();
    // The top row is built from the right with gaps of 10: were the first two buttons 80 wide, the
    // options would stand at 520 and the next at 520 - 10 - 80 = 430.
    EXPECT_FLOAT_EQ(h.options->x(), W - h.options->w());
    EXPECT_FLOAT_EQ(h.facebook->x(), h.options->x() - 10 - h.facebook->w());
    EXPECT_FLOAT_EQ(h.achievements->x(), h.facebook->x() - 10 - h.achievements->w());
    EXPECT_FLOAT_EQ(h.ranking->x(), W - h.ranking->w());
    EXPECT_FLOAT_EQ(h.ranking->y(), h.options->h() + 10);
    EXPECT_FLOAT_EQ(h.ranking->w(), h.options->w()) << "the star is scaled to the options button";
    // The offerwall button is placed as if by its centre, so half its width enters both
    // coordinates: at 80 wide, x is 600 - 5 - 40 = 555.
    const float half = static_cast<float>(lib::halfDown(h.offerwall->w()));
    EXPECT_FLOAT_EQ(h.offerwall->x(), W - 5 - half);
    EXPECT_FLOAT_EQ(h.offerwall->y(), h.ranking->y() + 10 + h.ranking->h() + half);
}

TEST_F(MainFrameTest, CountersShowTheProfileAndTheAccount) {
    profile->tokens = 12345;
    account.premium = 1500;
    header().setup(record());
    EXPECT_EQ(header().tokens->label()->text(), "12,345");
    EXPECT_EQ(header().premium->label()->text(), "1,500");
    profile->addTokens(1);
    EXPECT_EQ(header().tokens->label()->text(), "12,346") << "follows the profile's changes";
    account.premium = 7;
    // Writing the field tells nobody, so the signal is sent by hand. addTokens above needs no such
    // step.
    account.signalInfoChanged.dispatch();
    EXPECT_EQ(header().premium->label()->text(), "7");
    header().cleanup();
    profile->addTokens(1);
    EXPECT_EQ(header().tokens->label()->text(), "12,346") << "cleanup stops listening";
}

TEST_F(MainFrameTest, LivesPopShowsTheNewCountAtItsPeak) {
    profile->lives = 3;
    // The refill starts now and takes 900 s, while this test lasts about four, so the lives change
    // through addLife alone.
    profile->liveTimerStart = w.loop.clock.epochMs();
    header().setup(record());
    game::VPurchaseBallsButton& balls = *header().balls;
    EXPECT_EQ(balls.balls()->text(), "0") << "right after set-up the count pops from 0";
    EXPECT_TRUE(balls.popping());
    // The pop is followed in two stages: after 0.7 s the number has already been swapped, and 0.8
    // s later the size is back to normal.
    for (int i = 0; i < 7; ++i) step(0.1);
    EXPECT_EQ(balls.balls()->text(), "3");
    for (int i = 0; i < 8; ++i) step(0.1);
    EXPECT_FLOAT_EQ(balls.balls()->scaleX(), 1);

    // 3 -> 4: grows, shows 4 at its largest, shrinks back; a change during the pop starts no
    // second one and the peak shows the latest number.
    profile->addLife();
    EXPECT_EQ(balls.balls()->text(), "3");
    float largest = 1;
    std::string atLargest;
    bool changedDuringPop = false;
    for (int i = 0; i < 14; ++i) {
        step(0.05);
        // After four steps, 0.2 s into the pop from 3 to 4, another life arrives. The peak must
        // then read 5, so the number is taken at the peak and not when the pop begins.
        if (i == 3 && !changedDuringPop) {
            profile->addLife();
            changedDuringPop = true;
        }
        // Equal sizes also update the text, so a peak held over several frames leaves the number
        // of its last frame.
        if (balls.balls()->scaleX() >= largest) {
            largest = balls.balls()->scaleX();
            atLargest = balls.balls()->text();
        }
    }
    EXPECT_NEAR(largest, 1.4f, 0.05f) << "the shrink's back ease overshoots a little";
    EXPECT_EQ(atLargest, "5");
    for (int i = 0; i < 20; ++i) step(0.1);
    EXPECT_EQ(balls.balls()->text(), "5");
    EXPECT_FLOAT_EQ(balls.balls()->scaleX(), 1);
    EXPECT_FALSE(balls.popping());

    // cleanup kills a running pop.
    profile->addLife();
    ASSERT_TRUE(balls.popping());
    header().cleanup();
    EXPECT_FALSE(balls.popping());
    EXPECT_FLOAT_EQ(balls.balls()->scaleX(), 1);
}

TEST_F(MainFrameTest, RefillCountdown) {
    header().setup(record());
    game::VPurchaseBallsButton& balls = *header().balls;
    step(0.1);
    EXPECT_EQ(balls.label()->text(), w.lang.t("wc.balls.full")) << "full lives: the final text";
    EXPECT_DOUBLE_EQ(balls.timer().ms(), 0);

    // One life used from full: the countdown starts at the full refill time.
    profile->lives = 6;
    profile->liveTimerStart = w.loop.clock.epochMs();
    // The two fields were set directly, so the change has to be announced before the countdown
    // takes it up.
    profile->signalLivesChanged.dispatch();
    EXPECT_DOUBLE_EQ(balls.timer().ms(), 900000);
    EXPECT_EQ(balls.label()->text(), "15:00");
    step(1);
    EXPECT_EQ(balls.label()->text(), "14:59");
    // When it reaches 0 the next life comes and the count pops to it.
    for (int i = 0; i < 900; ++i) step(1);
    EXPECT_EQ(profile->lives, 7u);
    for (int i = 0; i < 20; ++i) step(0.1);
    EXPECT_EQ(balls.balls()->text(), "7");
    EXPECT_EQ(balls.label()->text(), w.lang.t("wc.balls.full"));
}

TEST_F(MainFrameTest, HeaderAndMenuButtonsTappedThroughTheStage) {
    header().setup(record());
    main->setType(VHeader::TYPE_MENU);
    auto menu = std::make_unique<game::VMainMenu>(w.theme());
    // The plain pointer is taken before the move, since menu is null afterwards and the view stack
    // owns the object.
    game::VMainMenu* raw = menu.get();
    main->views->addView(std::move(menu), true);
    w.settle();
    raw->setup({[this] { taps.push_back("worldcup"); }, [this] { taps.push_back("arcade"); }});

    EXPECT_FLOAT_EQ(raw->worldcup->w(), 600);
    EXPECT_LT(raw->worldcup->y(), raw->arcade->y()) << "World Cup on top";
    EXPECT_FLOAT_EQ(raw->arcade->y() + raw->arcade->h(), raw->h()) << "the column stands on the bottom";
    EXPECT_FLOAT_EQ(raw->arcade->y() - raw->worldcup->y() - raw->worldcup->h(), 20);
    EXPECT_EQ(raw->worldcup->label()->text(), w.lang.t("menus.worldcup"));

    // The casts give the braced list one element type, without which the loop would not compile.
    // The button named facebook runs the requests action, so the third entry expected below is
    // "requests".
    for (platform::DisplayObject* o :
         {static_cast<platform::DisplayObject*>(header().shop), static_cast<platform::DisplayObject*>(header().options),
          static_cast<platform::DisplayObject*>(header().facebook),
          static_cast<platform::DisplayObject*>(header().ranking), static_cast<platform::DisplayObject*>(raw->worldcup),
          static_cast<platform::DisplayObject*>(raw->arcade)})
        tapCentre(*o);
    // The counters are hidden in the menu mode, so the mode has to change before they can be
    // tapped; the premium counter needs yet another one.
    main->setType(VHeader::TYPE_WORLDCUP);
    tapCentre(*header().tokens);
    tapCentre(*header().balls);
    main->setType(VHeader::TYPE_PURCHASE_BALLS);
    tapCentre(*header().premium);
    EXPECT_EQ(taps,
              (Names{"shop", "options", "requests", "ranking", "worldcup", "arcade", "tokens", "balls", "premium"}));

    // A hidden button takes no tap; a menu set up without actions does nothing.
    taps.clear();
    main->setType("none");
    tapCentre(*header().shop);
    raw->cleanup();
    // A record without actions is valid: the button is still there to tap, and the tap must pass
    // without effect.
    raw->setup({});
    tapCentre(*raw->worldcup);
    EXPECT_TRUE(taps.empty()) << ::testing::PrintToString(taps);
}

TEST_F(MainFrameTest, DisposeEndsThePulseThePopAndTheCountdown) {
    profile->lives = 3;
    profile->liveTimerStart = w.loop.clock.epochMs();
    // The qualified name picks the tweens of the WidgetWorld base. With 3 lives the set-up starts
    // a pop at once, so the number must rise above this one.
    const std::size_t before = w.WidgetWorld::tweens.numAnimations();
    header().setup(record());
    ASSERT_TRUE(header().balls->popping());
    EXPECT_GT(w.WidgetWorld::tweens.numAnimations(), before);
    header().dispose();
    w.frame(0.1);
    EXPECT_EQ(w.WidgetWorld::tweens.numAnimations(), 0u) << "no pulse nor pop left running";
    // No expectation follows. The change and the second of time are there to reach any listener or
    // countdown that still held on to the disposed header.
    profile->addLife();  // nobody listens any more
    step(1);
}

TEST_F(MainFrameTest, TabAndBackButtons) {
    game::VBackButton back(w.theme());
    EXPECT_FLOAT_EQ(back.w(), 100);
    EXPECT_FLOAT_EQ(back.h(), 100);
    ASSERT_NE(back.icon(), nullptr);
    // The icon is centred by half of the space left over: 60 wide in 100 gives 20. Widening the
    // button to 160 must move it to 50, so the layout has to run again on a new width.
    EXPECT_FLOAT_EQ(back.icon()->x(), static_cast<float>(lib::halfDown(100 - back.icon()->width())));
    EXPECT_FLOAT_EQ(back.icon()->y(), static_cast<float>(lib::halfDown(100 - back.icon()->height())));
    back.setW(160);
    EXPECT_FLOAT_EQ(back.icon()->x(), static_cast<float>(lib::halfDown(160 - back.icon()->width())));
}

}
