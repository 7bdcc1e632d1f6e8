// A guest's account on a REST server that names it with an empty social id: the game comes
// back to the server at every start and after a failed request, and what it queued arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lib/communication/http.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/portal/member.hpp"
#include "platform/runtime/http_transport.hpp"
#include "support/game/game_session.hpp"
#include "support/game/rest_server.hpp"

using testing_support::Fault;
using testing_support::GameSession;

namespace {

// Runs the game over real HTTP against a local REST server and counts what arrives there. Each
// case builds its own server, session and transport, boots twice on the same storage, then queues
// an action and saves it, in one case with the first request refused. The server's recorded paths
// and actions are shared state, read and changed under server.mutex.
TEST(GuestAccountE2E, AnEmptySocialIdStillReachesTheServerAfterARestart) {
    struct Case {
        const char* name;
        bool firstRequestFails;  // the server refuses it: the retry connects again first
    };
    const Case cases[] = {{"restarted", false}, {"restarted, then a failed request", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::RestServer server;
        server.game.accountExtra = lib::Json{{"facebookId", ""}};
        GameSession s;
        // Built on the session's loop, so the session has to be declared first and is destroyed
        // after the transport.
        platform::HttpTransport transport(s.loop().loop);
        lib::Http::useTransport(transport);
        auto online = [](game::CMain& main) {
            main.external().network = std::make_unique<testing_support::ConnectedNetwork>();
        };
        // Takes server.mutex itself; the last check already holds that lock and therefore counts
        // the paths directly instead of calling this.
        auto connects = [&] {
            std::lock_guard lock(server.mutex);
            return std::count(server.game.paths.begin(), server.game.paths.end(), "/connect");
        };

        ASSERT_TRUE(s.boot(server.http.url(""), online));
        ASSERT_EQ(connects(), 1) << "the guest's first connection";
        ASSERT_EQ(s.main().account().facebookId, std::optional<std::string>("")) << "kept as the server sent it";

        ASSERT_TRUE(s.boot(server.http.url(""), online));  // the same storage: the stored account
        // Waiting for an idle server as well as the second connect keeps the fault set below from
        // hitting a request left over from the start.
        ASSERT_TRUE(s.settle([&] { return connects() == 2 && !s.main().server->busy(); }))
            << "the restart connects without a social login";
        EXPECT_TRUE(s.main().server->connectError.isUndefined()) << s.main().server->connectError.toString();

        if (c.firstRequestFails) {
            // The lock ends with this block, before the save, since the server needs the mutex to
            // answer.
            std::lock_guard lock(server.mutex);
            server.game.faults = {Fault::ErrorCode};
        }
        s.main().server->addAction("/premium", lib::Json{{"type", "lives"}, {"quantity", 3}, {"opt", nullptr}});
        lib::Promise saved = s.main().server->save();
        ASSERT_TRUE(s.settle([&] { return !saved.isPending(); }));
        EXPECT_TRUE(saved.isFulfilled()) << saved.result().toString();
        std::lock_guard lock(server.mutex);
        // One connect per boot makes 2; the refused request adds the one made before its retry, so
        // 3.
        EXPECT_EQ(std::count(server.game.paths.begin(), server.game.paths.end(), "/connect"),
                  c.firstRequestFails ? 3 : 2);
        int premiumActions = 0;
        // Each comparison adds 0 or 1; an entry without an action counts as an empty string and
        // adds nothing.
        for (const lib::Json& a : server.game.actionLog) premiumActions += a.value("action", "") == "/premium";
        EXPECT_EQ(premiumActions, 1) << "the queued action arrives once";
        EXPECT_TRUE(s.main().account().actions.empty());
        // The sender is static and would outlast the transport, which ends with this round of the
        // loop.
        lib::Http::setSender({});
    }
}

}
