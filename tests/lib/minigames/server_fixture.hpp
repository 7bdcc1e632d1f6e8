#pragma once
// A game object stand-in, a services hub with a switchable network and device, a storage
// folder of its own, and the scripted or loopback transport in front of FakeGameServer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fake_game_server.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game_host.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "platform/runtime/storage.hpp"
#include "support/fake_app_stage.hpp"
#include "support/manual_loop.hpp"
#include "support/scripted_http_sender.hpp"
#include "support/temp_storage.hpp"

namespace testing_support {

struct SwitchNetwork : lib::NetworkAPI {
    bool connected = true;
    bool wifi = true;
    bool isConnected() const override { return connected; }
    bool isConnectedWifi() const override { return wifi; }
};

struct PhoneDevice : lib::DeviceAPI {
    explicit PhoneDevice(platform::AppStage& stage) : lib::DeviceAPI(stage, std::string("playstore")) {}
    bool unlimited = false;
    std::optional<std::string> deviceId() const override { return std::string("dev-1"); }
    bool isUnlimitedSharedObject() const override { return unlimited; }
};

class FakeGame : public lib::MiniGameHost {
public:
    FakeGame() : hub(stage) {
        auto n = std::make_unique<SwitchNetwork>();
        network = n.get();
        hub.network = std::move(n);
        auto d = std::make_unique<PhoneDevice>(stage);
        device = d.get();
        hub.device = std::move(d);
    }
    std::unique_ptr<lib::Member>& member() override { return account; }
    const lib::Json& config() const override { return configRecord; }
    lib::ExternalAPI& external() override { return hub; }
    bool isValidLang(const std::string& code) const override { return code == "en" || code == "fr"; }
    void reportError(bool reportOnce) override { reports.push_back(reportOnce); }
    void reboot() override { ++reboots; }

    FakeAppStage stage;
    lib::ExternalAPI hub;
    SwitchNetwork* network;
    PhoneDevice* device;
    std::unique_ptr<lib::Member> account;
    lib::Json configRecord = lib::Json::object();
    std::vector<bool> reports;
    int reboots = 0;
};

// The scripted transport answered by FakeGameServer on the manual clock: each request is
// answered when pump() runs, faults included (a late answer is never given: the client's
// time-out settles first, which advance() brings about).
struct ScriptedServer {
    ScriptedHttpSender sender;
    FakeGameServer server;
    std::size_t answered = 0;

    void pump() {
        while (answered < sender.calls.size()) {
            auto& call = sender.calls[answered++];
            std::string url = call.request.url;
            std::string path = url.substr(url.find('/', std::string("http://x").size()));
            FakeGameServer::Answer a = server.handle(path, call.request.fields);
            if (!a.reply || a.late) continue;
            platform::HttpReply r;
            r.status = a.status;
            r.body = a.body;
            call.done(std::move(r));
        }
    }
};

// One boot of the client on the fake game object.
inline std::unique_ptr<lib::MiniGameServer> bootClient(FakeGame& game, std::unique_ptr<lib::MiniGameServer> client,
                                                       const std::string& url = "http://game.test") {
    client->game = &game;
    client->initHttpServer(url);
    client->initShared(3);
    return client;
}

}
