// The game as a player meets it, on the manual clock with a headless display: the menu, a World
// Cup match played to the goal and the next match offered, the continue offer after a fall paid
// or refused, the arcade results and a new run, the lives dialog, the shop, and a restart that
// keeps the profile.
#include <gtest/gtest.h>

#include "game/controller/c_run.hpp"
#include "game/controller/c_shop.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/model/member.hpp"
#include "game/model/powerup.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/view/ui/arcade/v_arcade.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "game/view/ui/shop/v_shop.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_share_dialog.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "support/game/game_session.hpp"

using game::G;
using testing_support::GameSession;

namespace {

// Each test boots a fresh GameSession and plays through it: taps go to real buttons, waits let
// game time pass until a condition holds or a limit runs out, and the outcome is read from the
// views in s.ui() and the shared G pointers. Those pointers are only read once boot() has
// succeeded, so every test asserts it first. ASSERT guards the steps whose failure would leave a
// later line with a null pointer, while EXPECT records a wrong result and goes on. Prices and
// balances are compared with values noted beforehand wherever the test does not set them itself.
TEST(GameFlowE2E, FirstStartShowsTheMenuOverThePitch) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    game::CUI& ui = s.ui();
    ASSERT_NE(ui.main, nullptr);
    ASSERT_NE(ui.mainMenu(), nullptr);
    EXPECT_TRUE(s.waitFor([&] { return GameSession::shown(ui.mainMenu()); }, 2));
    EXPECT_EQ(ui.main->header->type().value_or(""), game::VHeader::TYPE_MENU);
    // The game view may not exist yet or may exist hidden; both mean that no match is on screen.
    EXPECT_TRUE(ui.gui == nullptr || !GameSession::shown(ui.gui));
    EXPECT_EQ(G::runner(), nullptr);
    EXPECT_EQ(G::member->lives, game::Member::MAX_LIVES());
}

TEST(GameFlowE2E, AWorldCupMatchIsPlayedToTheGoalAndTheNextMatchIsOffered) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    game::VWorldCupMatchBeginDialog* begin = s.openMatch(0);
    ASSERT_NE(begin, nullptr);
    // Noted before the start, because the match may cost a life; the check after it allows for one
    // less.
    const std::uint32_t livesBefore = G::member->lives;
    ASSERT_TRUE(s.tap(begin->start()));
    ASSERT_TRUE(s.waitFor([] { return G::runner() != nullptr; }, 20)) << "the level loaded";
    EXPECT_TRUE(s.waitFor([&] { return GameSession::shown(s.ui().gui); }, 5));

    // The predicate stores the dialog while testing for it, so the pointer is usable as soon as
    // the wait succeeds. On a timeout it is null, and the ASSERT ends the test before it is used.
    game::VWorldCupMatchEndDialog* end = nullptr;
    ASSERT_TRUE(s.play([&] { return (end = s.dialogShown<game::VWorldCupMatchEndDialog>()) != nullptr; }, 400))
        << "the bot reached the goal and the match end showed";
    // Matches count from zero: winning match 0 unlocks level 1, which is also the match looked for
    // in the list below.
    EXPECT_EQ(G::member->unlockedLevel, 1u);
    EXPECT_GE(G::member->lives, livesBefore - 1);
    EXPECT_TRUE(GameSession::shown(s.ui().worldCup())) << "the match end stands over the World Cup list";
    s.wait(3);  // its result animation
    ASSERT_TRUE(s.tap(end->next()));
    // The reveal: the next match is highlighted and its dialog opens 1.5 s after the close.
    game::VWorldCupMatchBeginDialog* next = nullptr;
    // The limit of 3 leaves a margin over the 1.5 s delay.
    ASSERT_TRUE(s.waitFor([&] { return (next = s.dialogShown<game::VWorldCupMatchBeginDialog>()) != nullptr; }, 3));
    const int row = s.rowOf(1);
    // The row is signed so that a missing match can be told apart; a negative value cast to size_t
    // below would become a huge index.
    ASSERT_GE(row, 0);
    EXPECT_TRUE(s.ui().worldCup()->current().matches[static_cast<std::size_t>(row)]->highlighted);
}

TEST(GameFlowE2E, AFallOffersTheContinueAndPremiumCurrencyBuysIt) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    // Set after the boot, which provides the account, and before the run, so the balance is there
    // when the offer comes.
    s.main().account().premium = 3;
    ASSERT_TRUE(s.startArcade());
    game::VGameOverDialog* offer = nullptr;
    ASSERT_TRUE(s.waitFor([&] { return (offer = s.dialogShown<game::VGameOverDialog>()) != nullptr; }, 60))
        << "with nobody steering, the runner falls and the offer comes";
    s.wait(0.5);
    ASSERT_TRUE(s.tap(offer->playOn()));
    // The continue costs one unit: 3 before, 2 after.
    EXPECT_EQ(s.main().account().premium, 2u);
    s.wait(0.5);
    EXPECT_EQ(s.dialogShown<game::VGameOverDialog>(), nullptr);
    // The run must go on with a runner in place; a null here would mean that paying had ended it.
    // It also guards the next line.
    ASSERT_NE(G::runner(), nullptr);
    EXPECT_FALSE(G::runner()->isDead) << "the runner got up";
    EXPECT_TRUE(GameSession::shown(s.ui().gui));
}

TEST(GameFlowE2E, ARefusedContinueLeadsToTheArcadeResultsAndPlayAgainStartsANewRun) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startArcade());
    ASSERT_TRUE(s.waitFor([&] { return s.dialogShown<game::VGameOverDialog>() != nullptr; }, 60));
    // Nobody taps: the countdown runs out and the offer goes.
    ASSERT_TRUE(s.waitFor([&] { return s.ui().arcade() && GameSession::shown(s.ui().arcade()); }, 12));
    EXPECT_EQ(s.dialogShown<game::VGameOverDialog>(), nullptr);
    EXPECT_EQ(s.ui().main->header->type().value_or(""), game::VHeader::TYPE_ARCADE);
    // The old run must be gone here, or the wait for a runner after the tap on play would succeed
    // at once without a new run.
    EXPECT_EQ(G::runner(), nullptr);

    ASSERT_TRUE(s.tap(s.ui().arcade()->play()));
    EXPECT_TRUE(s.waitFor([] { return G::runner() != nullptr; }, 20)) << "a new arcade run";
}

TEST(GameFlowE2E, PlayingWithoutLivesOpensTheLivesDialog) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    // The match dialog still opens with no lives; it is the tap on start that is turned away.
    G::member->lives = 0;
    game::VWorldCupMatchBeginDialog* begin = s.openMatch(0);
    ASSERT_NE(begin, nullptr);
    ASSERT_TRUE(s.tap(begin->start()));
    EXPECT_TRUE(s.waitFor([&] { return s.dialogShown<game::VWorldCupBallsDialog>() != nullptr; }, 3));
    EXPECT_EQ(s.ui().main->header->type().value_or(""), game::VHeader::TYPE_PURCHASE_BALLS);
    EXPECT_EQ(G::runner(), nullptr) << "no run without a life";
}

TEST(GameFlowE2E, TheShopSellsAShirtWornInTheNextRunAndUpgradesAPowerup) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    // Enough tokens for both the shirt and the upgrade, so neither purchase can fail for want of
    // money.
    G::member->addTokens(200000);
    s.skipMenuHints();
    ASSERT_TRUE(s.tap(s.ui().main->header->shop));
    ASSERT_TRUE(s.waitFor([&] { return s.ui().shop() && GameSession::shown(s.ui().shop()); }, 3));
    const std::vector<std::uint32_t> offered = game::CShop::skinList(s.main().config());
    // Index 1 is used next, which needs at least two shirts on sale.
    ASSERT_GE(offered.size(), 2u);
    const std::uint32_t shirt = offered[1];
    // The balance before the purchase lets the test prove that something was charged without
    // knowing the price.
    const std::uint32_t tokens = G::member->tokens;
    G::cshop->buySkin(shirt);
    // The new shirt is offered for sharing; the player closes the share dialog.
    auto* share = s.dialogShown<lib::VMiniGameFacebookShareDialog>();
    ASSERT_TRUE(s.waitFor([&] { return (share = s.dialogShown<lib::VMiniGameFacebookShareDialog>()) != nullptr; }, 2));
    ASSERT_TRUE(s.tap(share->close()));
    // A new shirt is worn at once, back on the menu's showcase player.
    EXPECT_TRUE(s.waitFor([&] { return GameSession::shown(s.ui().mainMenu()); }, 3));
    EXPECT_EQ(G::member->selectedSkin, shirt);
    EXPECT_LT(G::member->tokens, tokens);

    game::Powerup* magnet = nullptr;
    // The member keeps ownership of its powerups; magnet only borrows the pointer, and reads the
    // level from the same object before and after the upgrade.
    for (auto& p : G::member->powerups) {
        if (p->name == "magnet") magnet = p.get();
    }
    ASSERT_NE(magnet, nullptr);
    const std::uint32_t level = magnet->level;
    G::cshop->upgradePowerup("magnet");
    s.wait(0.5);
    EXPECT_EQ(magnet->level, level + 1);

    ASSERT_TRUE(s.tap(s.ui().main->header->shop));
    ASSERT_TRUE(s.waitFor([&] { return GameSession::shown(s.ui().shop()); }, 3));
    // Leaves the shop by its own back button, so the run below starts from the menu.
    ASSERT_TRUE(s.tap(s.ui().shop()->backButton()));
    ASSERT_TRUE(s.waitFor([&] { return GameSession::shown(s.ui().mainMenu()); }, 3));
    ASSERT_TRUE(s.startArcade());
    // The runner is used at once, so startArcade() has to return true only when the run exists.
    EXPECT_EQ(G::runner()->skin, shirt) << "the runner wears the new shirt";
}

TEST(GameFlowE2E, ARestartKeepsTokensLivesShirtsAndProgress) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    G::member->addTokens(4321);
    for (int i = 0; i < 4; ++i) G::member->consumeLife();
    G::member->skins.push_back(2);
    G::member->unlockedLevel = 5;
    // The fields above were changed directly, so the save is asked for explicitly before the
    // restart.
    G::member->save();
    s.wait(0.5);
    // Booting the same session again reuses its storage, so the values below can only come from
    // what was saved.
    ASSERT_TRUE(s.boot());
    EXPECT_EQ(G::member->tokens, 4321u);
    EXPECT_EQ(G::member->lives, 3u);
    // Shirt 0 is the one a new member already owns; 2 is the one added above.
    EXPECT_EQ(G::member->skins, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(G::member->unlockedLevel, 5u);
    EXPECT_TRUE(s.waitFor([&] { return GameSession::shown(s.ui().mainMenu()); }, 2));
}

}
