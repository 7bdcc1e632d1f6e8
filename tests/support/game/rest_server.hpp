#pragma once
// The game server over HTTP on 127.0.0.1, answering from the in-memory FakeGameServer, and a
// network that is always connected. Needs cpp-httplib: link with PkgConfig::HTTPLIB.
#include <mutex>
#include <string>

#include "lib/minigames/fake_game_server.hpp"
#include "lib/multiplatform/network/network_api.hpp"
#include "support/loopback_server.hpp"

namespace testing_support {

struct ConnectedNetwork : lib::NetworkAPI {
    bool isConnected() const override { return true; }
    bool isConnectedWifi() const override { return true; }
};

// `maxRequests`: how many requests it answers before it stops (benchmarks send many).
struct RestServer {
    explicit RestServer(int maxRequests = 64)
        : http(
              [this](LoopbackServer&, httplib::Server& s) {
                  s.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                      platform::HttpFields fields(req.params.begin(), req.params.end());
                      std::lock_guard lock(mutex);
                      if (req.path == "/save") lastSaveBody = req.body;
                      FakeGameServer::Answer a = game.handle(req.path, fields);
                      res.status = static_cast<int>(a.status);
                      res.set_content(a.body, "application/x-amf");
                  });
              },
              maxRequests) {}

    FakeGameServer game;
    std::mutex mutex;
    std::string lastSaveBody;  // the raw form of the last "/save", as it came in (under `mutex`)
    LoopbackServer http;
};

}
