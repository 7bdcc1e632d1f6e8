// The game against a REST server on 127.0.0.1: a World Cup match won (its progress stored on
// the device), then a shirt bought with the tokens (a purchase sends the profile at once); the
// server's copy of the profile is then the client's.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/controller/c_shop.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "lib/communication/http.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/controls/button.hpp"
#include "platform/runtime/http_transport.hpp"
#include "support/game/game_session.hpp"
#include "support/game/rest_server.hpp"

using game::G;
using testing_support::GameSession;

namespace {

// The client talks to the test server over a real HTTP transport, so each step ends in a wait that
// drives the session's loop until the answer or the screen is there. The order matters: the
// connection is settled before play, match 0 is won before the shop is opened, and the profiles
// are compared once the purchase has been saved.
TEST(GameRestE2E, AMatchPlayedAgainstTheServerLeavesItsCopyEqualToTheClients) {
    testing_support::RestServer server;
    GameSession s;
    // The transport works on the session's loop and is declared after it, so it is destroyed
    // first, while that loop still exists.
    platform::HttpTransport transport(s.loop().loop);
    lib::Http::useTransport(transport);
    ASSERT_TRUE(s.boot(server.http.url(""), [](game::CMain& main) {
        main.external().network = std::make_unique<testing_support::ConnectedNetwork>();
    }));
    lib::Promise connected = s.main().server->connection();
    ASSERT_TRUE(s.settle([&] { return !connected.isPending(); }));
    ASSERT_TRUE(connected.isFulfilled()) << connected.result().toString();

    auto* begin = s.openMatch(0);
    ASSERT_NE(begin, nullptr);
    ASSERT_TRUE(s.tap(begin->start()));
    ASSERT_TRUE(s.play([&] { return s.dialogShown<game::VWorldCupMatchEndDialog>() != nullptr; }, 400));
    s.wait(3);
    ASSERT_TRUE(s.tap(s.dialogShown<game::VWorldCupMatchEndDialog>()->next()));
    game::VWorldCupMatchBeginDialog* next = nullptr;
    ASSERT_TRUE(s.waitFor([&] { return (next = s.dialogShown<game::VWorldCupMatchBeginDialog>()) != nullptr; }, 3));
    // The dialog for the next match opens by itself after the win; it is put away so that the
    // list's back button can be tapped.
    s.ui().hideDialog(next);
    G::member->addTokens(100000);
    const std::vector<std::uint32_t> offered = game::CShop::skinList(s.main().config());
    // The purchase below takes the second offered skin, index 1, so a list of fewer than two would
    // be read past its end.
    ASSERT_GE(offered.size(), 2u);
    ASSERT_TRUE(s.tap(s.ui().worldCup()->back()));
    ASSERT_TRUE(s.waitFor([&] { return GameSession::shown(s.ui().mainMenu()); }, 3));
    ASSERT_TRUE(s.tap(s.ui().main->header->shop));
    G::cshop->buySkin(offered[1]);
    ASSERT_TRUE(s.settle([&] {
        // The server's record is read under its mutex. An empty path list is ruled out before
        // back() is called, and a client that is still busy does not count as settled even if the
        // last path is already "/save".
        std::lock_guard lock(server.mutex);
        return !s.main().server->busy() && !server.game.paths.empty() && server.game.paths.back() == "/save";
    }));

    const lib::Json client = G::member->toJSON();
    lib::Json held;
    {
        // The account is copied out within this small scope, so the comparisons below run on a
        // copy and without holding the server's lock.
        std::lock_guard lock(server.mutex);
        ASSERT_TRUE(server.game.accounts.count(s.main().account().memberId));

        held = server.game.accounts.at(s.main().account().memberId).data;
    }
    // Winning match 0 moves the profile from level 0 to level 1.
    EXPECT_EQ(client["unlockedLevel"], 1);
    EXPECT_EQ(client["selectedSkin"], offered[1]);
    // The fields are compared one at a time so that a mismatch names its field; a field the server
    // lacks stops the test and prints the whole stored profile.
    for (const char* field : {"lives", "liveTimerStart", "tokens", "unlockedLevel", "selectedSkin", "skins", "stars",
                              "highScores", "arcadeHighScore", "powerups", "tutoLivesRefill"}) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(held.contains(field)) << held.dump();
        EXPECT_EQ(held[field], client[field]);
    }
    // The sender is cleared while the local transport still exists, since the transport goes away
    // when the test returns.
    lib::Http::setSender({});
}

}
