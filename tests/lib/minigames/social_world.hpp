#pragma once
// The social layer's surroundings: the game object over a UI world (ShellGameWorldOn), an
// online network, a social network whose request and share dialogs the test answers by hand,
// and a linked account ("100") with three friends ("1", "2", "3"). `Facebook` is the social
// layer under test, made on the game object before its init.
#include <memory>
#include <string>
#include <vector>

#include "lib/minigames/mini_game.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/time_utils.hpp"
#include "shell_game_world.hpp"

namespace testing_support {

struct OnlineNetwork : lib::NetworkAPI {
    bool isConnected() const override { return true; }
};

// The social network's request and share dialogs answered by hand; every call recorded.
struct ScriptedSocial : lib::FacebookAPI {
    struct Call {
        std::string data, ids;
        lib::Deferred reply;
    };
    struct Share {
        std::string title, message, url, picture;
        lib::Json to;
        lib::Deferred reply;
    };
    std::vector<Call> requests;
    std::vector<Share> shares;
    bool isAvailable() const override { return true; }
    void logIn() { setSession("token", lib::TimeUtils::now() + 3600000); }
    lib::Promise request(const std::string&, const lib::Json& data, const std::string& ids) override {
        requests.push_back({data.is_string() ? data.get<std::string>() : data.dump(), ids, lib::Deferred()});
        return requests.back().reply.promise();
    }
    lib::Promise share(const std::string& title, const std::string& message, const std::string& url,
                       const std::string& picture, const lib::Json& to, const lib::Json&) override {
        shares.push_back({title, message, url, picture, to, lib::Deferred()});
        return shares.back().reply.promise();
    }
};

template <class Facebook, class World = UIWorld>
struct SocialWorldOf : ShellGameWorldOn<World> {
    ScriptedSocial* social = nullptr;
    Facebook facebook{this->game};

    SocialWorldOf() {
        auto network = std::make_unique<ScriptedSocial>();
        social = network.get();
        this->game.external().facebook = std::move(network);
        this->game.external().network = std::make_unique<OnlineNetwork>();
        this->start();
        lib::Member& me = this->game.account();
        me.facebookId = "100";
        for (const char* id : {"1", "2", "3"}) addFriend(id);
        social->logIn();
    }
    void addFriend(const std::string& id) {
        auto f = std::make_shared<lib::FacebookFriend>();
        f->id = id;
        f->name = "friend " + id;
        this->game.account().facebookFriends.push_back(f);
    }
    std::vector<lib::Json> actions(const std::string& path) {
        std::vector<lib::Json> out;
        for (const lib::Json& a : this->game.account().actions) {
            if (a["action"] == path) out.push_back(a);
        }
        return out;
    }
    static lib::Json request(const char* id, const char* data, const char* from) {
        return lib::Json{{"id", id}, {"data", data}, {"from", {{"id", from}, {"name", "x"}}}};
    }
};

}
