// The server client end to end on 127.0.0.1: the curl transport, a cpp-httplib server that
// keeps accounts and answers in AMF3, and every fault it can inject on the way.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>

#include "lib/communication/http.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/portal/member.hpp"
#include "server_fixture.hpp"
#include "support/http_test_transport.hpp"
#include "support/loopback_server.hpp"
#include "support/real_loop.hpp"

using lib::Json;
using lib::Promise;
using testing_support::FakeGameServer;
using testing_support::Fault;
using testing_support::LoopbackServer;
using testing_support::RealLoop;

namespace {

constexpr double kShortTimeoutMs = 400;  // the client's time-outs, shortened for a real socket

// Handlers run on the HTTP server's threads while the test body changes the game server, so access
// to game goes through mutex. http is declared last and destroyed first, so the two members its
// handlers use outlive it.
struct RestServer {
    FakeGameServer game;
    std::mutex mutex;
    LoopbackServer http{[this](LoopbackServer& self, httplib::Server& s) {
                            s.Post(R"(/.*)", [this, &self](const httplib::Request& req, httplib::Response& res) {
                                serve(self, req, res);
                            });
                        },
                        200};

    void serve(LoopbackServer& self, const httplib::Request& req, httplib::Response& res) {
        platform::HttpFields fields(req.params.begin(), req.params.end());
        FakeGameServer::Answer a;
        {
            // The lock ends before the sleep below. Held longer, it would block the client's retry
            // and the test body for as long as a delayed answer sleeps.
            std::lock_guard lock(mutex);
            a = game.handle(req.path, fields);
        }
        // 400 + 300 = 700 ms, longer than the client's time-out of 400 ms, so the client gives up
        // first. A late answer has already been applied by handle() at this point: the server has
        // the change although the client saw a failure.
        if (!a.reply || a.late) self.sleepInHandler(static_cast<int>(kShortTimeoutMs) + 300);
        res.status = a.reply ? static_cast<int>(a.status) : 503;
        res.set_content(a.body, "application/x-amf");
    }
};

}

TEST(MiniGameServerLoopback, EveryFaultIsSurvivedAndTheServerEndsWithTheClientsData) {
    RestServer server;
    testing_support::HttpTestTransport transport;
    testing_support::TempStorage storage;  // after the loop: the storage folder is its setting
    RealLoop& loop = transport.loop;

    testing_support::FakeGame game;
    auto client = testing_support::bootClient(game, std::make_unique<lib::MiniGameServer>(), server.http.url(""));
    // Shortened before connection(), so the whole exchange below runs with the short limits.
    client->requestTimeoutMs = kShortTimeoutMs;
    client->connectTimeoutMs = kShortTimeoutMs;
    // Runs the loop until the promise settles, and is false if it is still pending after ten
    // seconds.
    auto settled = [&](const Promise& p) { return loop.runUntil([&] { return !p.isPending(); }, 10'000); };

    Promise connected = client->connection();
    ASSERT_TRUE(settled(connected));
    ASSERT_TRUE(connected.isFulfilled()) << connected.result().toString();

    const Fault faults[] = {Fault::Drop,        Fault::TimeoutLateApply, Fault::EmptyBody,    Fault::BadAmf,
                            Fault::EmptyRecord, Fault::ErrorCode,        Fault::NonObjectData};
    int n = 0;
    for (Fault fault : faults) {
        // Taken before n is raised, so trace 0 belongs to Fault::Drop, whose data has step 1.
        SCOPED_TRACE(n);
        game.account->data["step"] = ++n;
        game.account->data["history"][std::to_string(n)] = n * 10;
        // Removes an old entry so that deletions are saved too, not only additions. At n = 3 entry
        // "1" goes; after the seventh round "6" and "7" remain.
        if (n > 2) game.account->data["history"].erase(std::to_string(n - 2));
        ASSERT_TRUE(client->addAction("/log", Json{{"type", "fault"}, {"quantity", n}}));
        {
            std::lock_guard lock(server.mutex);
            // One fault per round, set under the lock because the handler threads read it.
            server.game.faults = {fault};
        }
        Promise saved = client->save();
        ASSERT_TRUE(settled(saved));
        EXPECT_TRUE(saved.isFulfilled()) << saved.result().toString();  // the retry gets through
    }

    // Another account in the reply: the client reboots and holds every later request.
    {
        std::lock_guard lock(server.mutex);
        server.game.faults = {Fault::OtherMember};
    }
    Promise reloaded = client->reload(true);
    EXPECT_TRUE(loop.runUntil([&] { return game.reboots == 1; }, 5'000));
    // The reload is neither fulfilled nor rejected: its answer belonged to another account, and
    // the reboot takes over.
    EXPECT_TRUE(reloaded.isPending());

    // Held to the end of the test, since everything below reads the server's state directly and
    // needs no further reply.
    std::lock_guard lock(server.mutex);
    const auto& account = server.game.accounts.at(1);
    // Matches the server's copy with the client's oldData; the step of 7 on the next line shows
    // that the last round arrived.
    EXPECT_EQ(account.data, game.account->oldData);
    EXPECT_EQ(account.data["step"], n);
    std::set<std::string> ids;
    for (const Json& a : server.game.actionLog) ids.insert(a["actionId"].get<std::string>());
    // Seven rounds must leave seven log entries with seven different ids. A retry applied twice,
    // as could follow a late answer, would lengthen the log, and a lost action would shorten it.
    EXPECT_EQ(server.game.actionLog.size(), std::size(faults));
    EXPECT_EQ(ids.size(), std::size(faults));
}
