// Hundreds of random edits, actions, requests, faults and restarts against the scripted game
// server: at the end the server's copy of the saved data is the client's, and every queued
// action was applied exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "client_harness.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/portal/member.hpp"

using lib::Json;
using testing_support::ClientHarness;
using testing_support::Fault;

namespace {

// Prefers the in-memory directory where the platform has one, since each run writes the local copy
// many times. The error_code overload makes a missing /dev/shm count as false instead of throwing,
// and the test's temp directory is then used.
std::filesystem::path fastStorage() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::path(::testing::TempDir());
}

// Member order is not part of the saved data's meaning.
nlohmann::json unordered(const Json& j) { return nlohmann::json::parse(j.dump()); }

// Makes the random choices of one run. They come from m_rand in a fixed sequence, so a failing
// seed named by the trace can be run again with the same steps.
class Player {
public:
    Player(unsigned seed, ClientHarness& h) : m_rand(seed), m_h(h) {}

    // Gives 0 to n - 1, both included, so n must be at least 1.
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rand); }

    Json value() {
        switch (roll(4)) {
            case 0: return roll(1000);
            case 1: return "v" + std::to_string(roll(1000));
            case 2: return Json{{"x", roll(50)}, {"y", {{"z", "t" + std::to_string(roll(9))}}}};
            default: return Json::object();
        }
    }

    // Changes the member's data in place, as a game would, without telling the client. The client
    // has to find the change by itself at the next save.
    void edit() {
        Json& data = m_h.member().data;
        static const char* keys[] = {"a", "b", "c", "d", "profile"};
        std::string key = keys[roll(5)];
        switch (roll(5)) {
            case 0:
                if (key != "profile") data.erase(key);  // never empty: empty data are restored
                break;
            case 1: {
                Json list = Json::array();
                // roll(5) is taken once, as the start of the count, so the list has 0 to 4 numbers
                // and an empty list also occurs.
                for (int i = roll(5); i > 0; --i) list.push_back(roll(9));
                data["list"] = list;
                break;
            }
            // An object is mostly changed inside, which exercises nested differences; erasing "x"
            // may find nothing or leave the object empty. A key that is absent or not an object is
            // replaced whole by the default case.
            case 2:
                if (data.contains(key) && data[key].is_object()) {
                    if (roll(3) == 0) data[key].erase("x");
                    else data[key]["x" + std::to_string(roll(3))] = roll(100);
                    break;
                }
                [[fallthrough]];
            default: data[key] = value();
        }
    }

    // Half of the calls give no fault; the other half pick one of the seven with equal chance.
    Fault fault() {
        static const Fault some[] = {Fault::Drop,        Fault::TimeoutLateApply, Fault::EmptyBody,    Fault::BadAmf,
                                     Fault::EmptyRecord, Fault::ErrorCode,        Fault::NonObjectData};
        return roll(2) ? Fault::None : some[roll(static_cast<int>(std::size(some)))];
    }

    // Out of 100: 30 edits, 18 actions, 22 saves, 5 reloads, 8 restarts, 4 switches of the
    // network, 3 switches of sendDataBack and 10 moves of the clock.
    void step() {
        int r = roll(100);
        if (r < 30) {
            edit();
            intended = m_h.member().data;
        } else if (r < 48) {
            (void)m_h.client->addAction("/log", Json{{"type", "step"}, {"quantity", roll(5)}});
            // The id is read from the end of the queue, where the new action has just been put, so
            // this must directly follow addAction.
            queued.insert(m_h.member().actions.back()["actionId"].get<std::string>());
        } else if (r < 70) {
            // Queues one to three faults, as i = 0 still runs once. Those the save does not use
            // stay for later requests.
            for (int i = roll(3); i >= 0; --i) m_h.net.server.faults.push_back(fault());
            m_h.client->save();
        } else if (r < 75) {
            m_h.net.server.faults.push_back(fault());
            m_h.client->reload(true);
        } else if (r < 83) {
            // The game stores the account when it goes away; a request may be in flight.
            (void)m_h.client->localSave();
            m_h.restart();
        } else if (r < 87) {
            m_h.game.network->connected = !m_h.game.network->connected;
        } else if (r < 90) {
            m_h.net.server.sendDataBack = !m_h.net.server.sendDataBack;
        } else {
            m_h.loop.advance(roll(2) ? 100 : lib::MiniGameServer::kConnectTimeoutMs);
        }
        // One step in three only drains, so the next edit, restart or network switch can meet a
        // request that is still unanswered.
        if (roll(3)) m_h.settle();
        else m_h.loop.drain();
    }

    std::set<std::string> queued;
    // The saved data as the game last wrote them: what both copies must end up holding.
    Json intended = Json{{"profile", 0}};

private:
    std::mt19937 m_rand;
    ClientHarness& m_h;
};

}

TEST(MiniGameServerProperty, ServerCopyMatchesAndEveryActionAppliesOnce) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ClientHarness h(fastStorage());
        Player player(seed, h);
        h.member().data = player.intended;
        for (int i = 0; i < 300; ++i) player.step();

        // Ends the disturbance: with the network on and no faults left, the remaining work must be
        // able to finish.
        h.game.network->connected = true;
        h.net.server.faults.clear();
        h.settleWithTimeouts();
        bool saved = false;
        // Stops at the first fulfilled save. Earlier steps may have left a failure or a request
        // behind, hence up to four tries.
        for (int i = 0; i < 4 && !saved; ++i) {
            auto p = h.client->save();
            h.settleWithTimeouts();
            saved = p.isFulfilled();
        }
        ASSERT_TRUE(saved);
        // Must come before the lookup below, because operator[] would create an empty account for
        // an unknown member.
        ASSERT_TRUE(h.net.server.accounts.count(h.member().memberId));
        EXPECT_EQ(unordered(h.member().data), unordered(player.intended));
        EXPECT_EQ(unordered(h.net.server.accounts[h.member().memberId].data), unordered(h.member().data));
        EXPECT_EQ(unordered(h.member().oldData), unordered(h.member().data));
        EXPECT_TRUE(h.member().actions.empty());
        // A multiset keeps duplicates, so an action applied twice makes the two sides differ; a
        // plain set would hide it.
        std::multiset<std::string> applied;
        for (const Json& a : h.net.server.actionLog) applied.insert(a["actionId"].get<std::string>());
        EXPECT_EQ(applied, std::multiset<std::string>(player.queued.begin(), player.queued.end()));
    }
}
