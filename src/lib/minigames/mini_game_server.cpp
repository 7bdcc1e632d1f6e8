// The account store and the public operations of the server client; the request pipeline is
// in mini_game_server_request.cpp, the connection and social login in
// mini_game_server_connect.cpp.
#include "lib/minigames/mini_game_server.hpp"

#include <cassert>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "lib/log/log.hpp"
#include "lib/meta/json_utils.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/object_utils.hpp"
#include "lib/utils/time_utils.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("MiniGameServer"); }

// Swaps each pair of values when made and again when it goes: documents lent for the time
// of a scope, moved in and back out without a copy. Lents end in the reverse order of making.
class Lent {
public:
    Lent(std::initializer_list<std::pair<Json&, Json&>> pairs) {
        for (const auto& [a, b] : pairs) m_pairs.emplace_back(&a, &b);
        swapAll();
    }
    ~Lent() { swapAll(); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

private:
    void swapAll() {
        for (auto& [a, b] : m_pairs) a->swap(*b);
    }
    std::vector<std::pair<Json*, Json*>> m_pairs;
};

const char* kTruncated = "Truncated..\n";

// Sixteen hex digits drawn once per client: with the count after them, ids of actions queued
// in different boots (or on different devices) never meet.
std::string randomPrefix() {
    std::random_device device;
    std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) out += hex[(bits >> (i * 4)) & 15];
    return out;
}

}

MiniGameServer::MiniGameServer() : m_actionIdPrefix(randomPrefix()) {
    // The friend records of the social cache are stored whole as JSON (see initFacebookInfo),
    // so no type alias is needed for them.
}

MiniGameServer::~MiniGameServer() = default;

Member& MiniGameServer::member() {
    assert(game && "set the server client's game object before using it");
    auto& m = game->member();
    if (!m) m = std::make_unique<Member>();
    return *m;
}

void MiniGameServer::initHttpServer(const std::string& restUrl) {
    if (restUrl.empty()) return;
    http = std::make_unique<HttpServer>(restUrl, Json{{"amf", 1}});
}

void MiniGameServer::initShared(double version) {
    std::string v = numberToString(version);
    m_shared = std::make_unique<LocalData>("game_" + v);
    m_shared->data["sharedVersion"] = version;
    if (m_shared->data.contains("unackedData") && m_shared->data["unackedData"].is_array()) {
        m_unackedData = m_shared->data["unackedData"];
    }
    if (m_shared->data.contains("member")) {
        const Json& stored = m_shared->data["member"];
        if (stored.is_object()) {
            fromJSON(stored);
        } else {
            log().error("initShared: stored account is not a record, ignored");
        }
    }

    ExternalAPI& external = game->external();
    if (external.device && external.device->isUnlimitedSharedObject()) {
        m_sharedBigData = std::make_unique<LocalData>("game_big_" + v);
        const Json& last = m_sharedBigData->data.contains("lastDate") ? m_sharedBigData->data["lastDate"] : Json();
        if (last.is_number()) {
            double age = TimeUtils::now() - last.get<double>();
            bool wifi = external.network && external.network->isConnectedWifi();
            // A cache dated in the future (a clock set back) is not trusted.
            m_hasBigDataCache = age >= 0 && age < (wifi ? kFreshCacheWifiMs : kFreshCacheMs);
        }
    }
}

void MiniGameServer::disconnection() {
    if (m_shared && !m_shared->clear()) log().error("disconnection: account store not cleared");
    if (m_sharedBigData && !m_sharedBigData->clear()) log().error("disconnection: social cache not cleared");
}

Promise MiniGameServer::save() {
    // A request that goes straight out with a difference stores the account itself before it
    // leaves (storeOutgoing), and again with the reply: a third copy here would only be replaced.
    const bool storedByRequest = http && networkConnected() && !busy() && !m_changeAccount &&
                                 connectError.isUndefined() && m_unackedData.empty() &&
                                 !ObjectUtils::isEmpty(member().data) &&
                                 ObjectUtils::differs(member().oldData, member().data);
    if (!storedByRequest && !localSave()) log().warn("save: sending to the server all the same");
    return httpRequest("post", "/save");
}

bool MiniGameServer::localSave(LocalData::Done done) {
    if (!m_shared) {
        log().error("localSave: no local store");
        return false;
    }
    // The saved data, the acknowledged copy, the queue and the unacknowledged copies can be
    // large: they are lent to the store for the time it takes to write its text, not copied
    // into it (a copy, and the destruction of the one before, cost more than the text).
    Member& m = member();
    Json data = Json::object(), oldData = Json::object(), actions = Json::array();
    const Lent hidden{{m.data, data}, {m.oldData, oldData}, {m.actions, actions}};
    // Both keys first: adding one may move the other.
    m_shared->data["member"] = toJSON();  // without the lent documents: small
    m_shared->data["unackedData"] = Json::array();
    Json& record = m_shared->data["member"];
    const Lent shown{{record["data"], data},
                     {record["oldData"], oldData},
                     {record["actions"], actions},
                     {m_shared->data["unackedData"], m_unackedData}};
    const bool queued = m_shared->save([done = std::move(done)](const std::string& error) {
        if (!error.empty()) log().error("localSave: failed, the account is only in memory");
        if (done) done(error);
    });
    if (!queued) log().error("localSave: refused, the account is only in memory");
    return queued;
}

Promise MiniGameServer::reload(bool save) {
    std::weak_ptr<int> alive = life();
    return httpRequest("post", "/load", nullptr, save).then([this, alive](const Value& payload) -> Value {
        if (alive.expired()) return payload;
        if (payload.isJson() && payload.json().is_object() && takeAccount(payload.json())) {
            enterAccountChange();
            return Deferred().promise();  // the reboot decides; this never settles
        }
        if (!localSave()) log().error("reload: account not stored");
        member().signalInfoChanged.dispatch();
        return member().data;
    });
}

Promise MiniGameServer::loadFriends(const std::string& prefix) {
    return httpRequest("post", "/load/friends", Json{{"prefix", prefix}});
}

bool MiniGameServer::addAction(const std::string& action, Json data) {
    if (!data.is_object()) data = Json::object();
    data["action"] = action;
    data["date"] = std::floor(TimeUtils::now());  // whole milliseconds, as the server reads them
    data["actionId"] = nextActionId();
    member().actions.push_back(std::move(data));
    return localSave();
}

std::string MiniGameServer::nextActionId() { return m_actionIdPrefix + "-" + std::to_string(++m_actionCount); }

Json MiniGameServer::toJSON() { return JSONUtils::toJSON(member()); }

void MiniGameServer::fromJSON(const Json& json) {
    Member& m = member();
    m.actions = json.contains("actions") && json["actions"].is_array() ? json["actions"] : Json::array();
    JSONUtils::fromJSON(m, json);
    if (!m.data.is_object()) {
        log().error("fromJSON: stored data not a record, acknowledged copy used");
        m.data = m.oldData.is_object() ? m.oldData : Json::object();
    }
    if (!m.oldData.is_object()) m.oldData = Json::object();
    // Queues stored before actions had ids get theirs now; records that are not actions go.
    Json kept = Json::array();
    for (Json& a : m.actions) {
        if (!a.is_object()) continue;
        if (!a.contains("actionId") || !a["actionId"].is_string()) a["actionId"] = nextActionId();
        kept.push_back(std::move(a));
    }
    m.actions = std::move(kept);
}

void MiniGameServer::reset() { game->member() = std::make_unique<Member>(); }

std::string MiniGameServer::errorReportText(const std::string& report) {
    if (report.size() <= kReportMaxChars) return report;
    return kTruncated + report.substr(report.size() - kReportMaxChars);
}

void MiniGameServer::sendErrorReport(const std::string& report) {
    if (!http) {
        log().warn("sendErrorReport: no REST client, report not sent");
        return;
    }
    double memberId = game && game->member() ? game->member()->memberId : 0;
    if (!std::isfinite(memberId)) memberId = 0;
    Json params = {{"memberId", memberId}, {"opt", errorReportText(report)}};
    if (auto sent = http->request("post", "/log/error", &params)) {
        sent->then([](const Value&) { log().info("sendErrorReport: sent"); },
                   [](const Value& e) { log().warn("sendErrorReport: failed", e); });
    }
}

}
