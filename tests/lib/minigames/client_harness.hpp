#pragma once
// A client on the manual clock against the scripted FakeGameServer: boots, restarts, and
// turns the loop until every answer the server gives has been taken in.
#include <memory>

#include "lib/portal/member.hpp"

#include "lib/minigames/mini_game_server.hpp"
#include "server_fixture.hpp"

namespace testing_support {

struct ClientHarness {
    ManualLoop loop;  // first: the storage folder is a setting of the loop
    TempStorage storage;
    ScriptedServer net;
    FakeGame game;
    std::unique_ptr<lib::MiniGameServer> client;

    explicit ClientHarness(const std::filesystem::path& storageBase = ::testing::TempDir()) : storage(storageBase) {
        restart();
    }

    // A new boot: a new client (and account record) read from the local stores. Requests in
    // flight are dropped unanswered, as when the app is killed.
    void restart() {
        client.reset();
        game.account.reset();
        net.answered = net.sender.calls.size();
        client = bootClient(game, std::make_unique<lib::MiniGameServer>());
    }

    void settle() {
        for (int i = 0; i < 100; ++i) {
            loop.drain();
            std::size_t before = net.answered;
            net.pump();
            loop.drain();
            if (net.answered == before && net.answered == net.sender.calls.size()) break;
        }
    }
    // Lets every time-out run out, answering what can be answered meanwhile.
    void settleWithTimeouts() {
        for (int i = 0; i < 8; ++i) {
            settle();
            loop.advance(lib::MiniGameServer::kConnectTimeoutMs);
        }
        settle();
    }

    lib::Member& member() {
        if (!game.account) game.account = std::make_unique<lib::Member>();
        return *game.account;
    }
    const std::map<std::string, std::string>& lastForm() const { return net.server.forms.back(); }
};

}
