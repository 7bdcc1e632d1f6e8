// The connection ("/connect"), the account change, the social login and the social cache.
#include <algorithm>
#include <cmath>
#include <set>

#include "lib/err.hpp"
#include "lib/log/log.hpp"
#include "lib/meta/json_utils.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/json_text.hpp"
#include "lib/utils/object_utils.hpp"
#include "lib/utils/string_utils.hpp"
#include "lib/utils/time_utils.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("MiniGameServer"); }

Json errorRecord(const char* code) { return Json{{"message", code}}; }

bool truthy(const Json& config, const char* key) {
    return config.is_object() && config.contains(key) && !Value(config[key]).isFalseLike();
}

Json memberOr(const Json& record, const char* key, Json fallback = nullptr) {
    return record.is_object() && record.contains(key) ? record[key] : fallback;
}

std::string textOf(const Json& v) { return v.is_string() ? v.get<std::string>() : ObjectUtils::toText(v); }

// The install source: "gg_" + ref (+ "_" + subid), else the query's `s`, else the configured one.
Json sourceOf(const Json& config) {
    Json query = memberOr(config, "query");
    if (!query.is_object()) query = Json::object();
    if (query.contains("gameref")) query["ref"] = query["gameref"];
    else if (truthy(config, "inFacebook")) query.erase("ref");
    if (query.contains("ref") && !Value(query["ref"]).isFalseLike()) {
        std::string source = "gg_" + textOf(query["ref"]);
        if (query.contains("subid") && !Value(query["subid"]).isFalseLike()) source += "_" + textOf(query["subid"]);
        return source;
    }
    if (query.contains("s") && !Value(query["s"]).isFalseLike()) return query["s"];
    return memberOr(config, "source");
}

// Members of a reply that never overwrite the account: the saved data and the queue are the
// client's own, and the token is only ever the social network's.
const std::set<std::string> kNotTakenOver = {"data",         "oldData",         "actions",
                                             "dataSaveDate", "facebookFriends", "facebookAuth"};

}

Promise MiniGameServer::connection() {
    // Like any request: a second attempt unless a failure was already pending (so a player
    // who cancels the social login is asked once more).
    bool failurePending = !connectError.isUndefined();
    Deferred d;
    std::weak_ptr<int> alive = life();
    connectionAttempt().then([d](const Value& v) { d.resolve(v); },
                             [this, alive, d, failurePending](const Value& error) {
                                 if (alive.expired() || failurePending) return d.reject(error);
                                 connectionAttempt().then([d](const Value& v) { d.resolve(v); },
                                                          [d](const Value& second) { d.reject(second); });
                             });
    return d.promise();
}

Promise MiniGameServer::connectionAttempt() {
    if (!networkConnected()) return Promise::rejectedWith(errorRecord(Err::NETWORK_NOT_CONNECTED));
    Deferred d;
    std::weak_ptr<int> alive = life();
    verifSync().then([this, alive, d](const Value& grant) {
        if (alive.expired()) return;
        BusyLock::Ticket ticket = ticketOf(grant);
        connectHolding(ticket, d, [this, d, ticket] {
            m_lock.release(ticket);
            d.resolve(true);
        });
    });
    return d.promise();
}

void MiniGameServer::connectHolding(BusyLock::Ticket ticket, Deferred d, std::function<void()> connected) {
    std::weak_ptr<int> alive = life();
    connect().then(
        [this, alive, connected = std::move(connected)](const Value&) {
            if (alive.expired()) return;
            connectError = Value();
            connected();
        },
        [this, alive, d, ticket](const Value& error) {
            if (!alive.expired()) {
                connectError = error;
                m_lock.release(ticket);
            }
            d.reject(error);
        });
}

Promise MiniGameServer::connect() {
    member();
    if (!networkConnected()) return Promise::rejectedWith(errorRecord(Err::NETWORK_NOT_CONNECTED));
    const Json& config = game->config();
    Promise social = truthy(config, "facebookConnect") ? facebookConnect() : Promise::resolvedWith(true);
    std::weak_ptr<int> alive = life();
    return social.then([this, alive](const Value&) -> Value {
        if (alive.expired()) return Promise::rejectedWith(errorRecord(Err::REQUEST_FAILED));
        auto out = std::make_shared<Outgoing>();
        prepareData(*out, true);
        storeOutgoing(*out);
        const Json& config = game->config();
        ExternalAPI& external = game->external();
        Member& m = member();
        Json fields = Json::object();
        // One clock reading for the actions' ages and the form's time.
        const double now = sendingTime();
        addQueueFields(fields, *out, true, now);
        fields["c"] = m.c ? Json(*m.c) : Json(nullptr);
        fields["memberId"] = m.memberId;
        fields["facebookId"] = m.facebookId ? Json(*m.facebookId) : Json(nullptr);
        fields["facebookAuth"] = m.facebookAuth ? Json(*m.facebookAuth) : Json(nullptr);
        fields["facebookRef"] = memberOr(memberOr(config, "query"), "fb_source");
        if (external.device) {
            fields["device"] = external.device->type() ? Json(*external.device->type()) : Json(nullptr);
            auto id = external.device->deviceId();
            fields["deviceId"] = id ? Json(*id) : Json(nullptr);
        }
        fields["pushToken"] = memberOr(config, "pushToken");
        fields["source"] = sourceOf(config);
        std::string friends;
        for (const auto& f : m.facebookFriends) {
            if (!f || !f->isAppUser || !f->id) continue;
            friends += (friends.empty() ? "" : ",") + *f->id;
        }
        if (!friends.empty()) fields["friends"] = friends;

        std::optional<Promise> sent;
        if (http) {
            sent = http->requestAt(now, "post", "/connect", &fields, static_cast<std::uint32_t>(connectTimeoutMs));
        }
        if (!sent) {
            log().error("connect: no REST client");
            return Promise::rejectedWith(errorRecord(Err::REQUEST_FAILED));
        }
        return sent->then([this, alive, out](const Value& reply) -> Value {
            if (alive.expired()) return Promise::rejectedWith(errorRecord(Err::REQUEST_FAILED));
            Json payload = reply.isJson() ? reply.json() : Json(nullptr);
            if (!payload.is_object()) {
                log().error("connect: the reply is not an account record");
                return Promise::rejectedWith(errorRecord(Err::REQUEST_FAILED));
            }
            bool bringsData = payload.contains("data") && !Value(payload["data"]).isFalseLike();
            if (!takeReply(payload, *out)) return Promise::rejectedWith(errorRecord(Err::REQUEST_FAILED));
            if (!bringsData && !m_unackedData.empty()) {
                // A server that does not send its copy back: trust the acknowledged copy, or
                // the data would never be sent again.
                log().warn("connect: no data in the reply, differences from the acknowledged copy");
                m_unackedData = Json::array();
            }
            bool changed = takeAccount(payload);
            ExternalAPI& external = game->external();
            if (external.analytics) external.analytics->login();
            Member& m = member();
            if (m.sid) http->defaultParams["sid"] = *m.sid;
            fromConnectJSON(payload);
            if (changed) {
                enterAccountChange();
                return Deferred().promise();  // the reboot decides; this never settles
            }
            if (!localSave()) log().error("connect: account not stored");
            signalConnected.dispatch();
            return payload;
        });
    });
}

bool MiniGameServer::takeAccount(const Json& payload) {
    Member& m = member();
    const Json id = memberOr(payload, "memberId");
    bool changed = m.memberId > 0 && id.is_number() && id.get<double>() != m.memberId;
    Json fields = Json::object();
    for (const auto& [key, value] : payload.items()) {
        if (!kNotTakenOver.count(key)) fields[key] = value;
    }
    JSONUtils::fromJSON(m, fields);
    return changed;
}

void MiniGameServer::enterAccountChange() {
    m_changeAccount = true;
    m_lock.block();
    if (!localSave()) log().error("connect: the new account could not be stored");
    log().info("connect: changing account, rebooting");
    game->reboot();
}

Promise MiniGameServer::facebookConnect() {
    ExternalAPI& external = game->external();
    if (!external.facebook) return Promise::rejectedWith(Value(Err::UNKNOWN_ERROR));
    FacebookAPI& fb = *external.facebook;
    if (m_hasBigDataCache && m_sharedBigData && m_sharedBigData->data.contains("fbInfo") &&
        m_sharedBigData->data["fbInfo"].is_object()) {
        fb.info = m_sharedBigData->data["fbInfo"];
    }
    std::weak_ptr<int> alive = life();
    return fb.login(truthy(game->config(), "forceFacebookReconnection"))
        .then([this, alive](const Value& login) -> Value {
            if (alive.expired()) return false;
            const Json& j = login.json();
            std::string id = textOf(memberOr(j, "id", ""));
            Member& m = member();
            // A guest account (no social id stored) being linked is the same account, not a change.
            if (m.memberId > 0 && m.hasFacebookId() && *m.facebookId != id) {
                Outgoing ignored;
                Json params = {
                    {"memberId", m.memberId}, {"c", m.c ? Json(*m.c) : Json(nullptr)}, {"data", jsonText(m.data)}};
                if (auto actions = generateActions(ignored, sendingTime())) params["actions"] = *actions;
                if (http) {
                    if (auto sync = http->request("post", "/open/sync", &params)) {
                        sync->then([](const Value&) { log().info("/open/sync: done"); },
                                   [](const Value& e) { log().warn("/open/sync: failed", e); });
                    }
                }
                reset();
            }
            Member& now = member();
            now.facebookId = id;
            Json token = memberOr(j, "token");
            if (token.is_string()) now.facebookAuth = token.get<std::string>();
            Deferred d;
            game->external().facebook->getInfo().then(
                [this, alive, d](const Value& info) {
                    if (alive.expired()) return d.resolve(false);
                    initFacebookInfo(d, info.json());
                },
                [this, alive, d](const Value&) {
                    if (alive.expired()) return d.resolve(false);
                    initFacebookInfo(d, nullptr);
                });
            return d.promise();
        });
}

void MiniGameServer::usePriceListOf(const Json& profile) {
    ExternalAPI& external = game->external();
    if (!external.payment) return;
    Json currency = memberOr(memberOr(profile, "currency"), "user_currency", "USD");
    std::string code = currency.is_string() ? currency.get<std::string>() : "USD";
    Json prices = memberOr(memberOr(memberOr(game->config(), "items"), "prices"), "facebook");
    if (memberOr(prices, code.c_str()).is_array()) {
        external.payment->setItems(prices[code]);
        return;
    }
    Json list = memberOr(prices, "USD");
    if (!list.is_array()) return;
    Json rate = memberOr(memberOr(profile, "currency"), "usd_exchange_inverse");
    if (rate.is_number()) {
        // "$1.99" at the player's rate: "1.52 EUR".
        for (Json& item : list) {
            if (!item.is_object() || !item.contains("price")) continue;
            std::string text = textOf(item["price"]);
            text.erase(std::remove(text.begin(), text.end(), '$'), text.end());
            double usd = ObjectUtils::toNumber(Json(text));
            item["price"] = StringUtils::roundNumber(usd * rate.get<double>(), 2) + " " + code;
        }
    }
    external.payment->setItems(list);
}

void MiniGameServer::initFacebookInfo(Deferred d, const Json& json) {
    Member& m = member();
    if (json.is_object()) {
        if (json.contains("name") && json["name"].is_string()) m.pseudo = json["name"].get<std::string>();
        m.facebookVerified = json.contains("verified") && !Value(json["verified"]).isFalseLike();
        if (json.contains("locale") && json["locale"].is_string()) {
            std::string lang = json["locale"].get<std::string>().substr(0, 2);
            if (game->isValidLang(lang)) m.language = lang;
        }
    }
    if (truthy(game->config(), "inFacebook")) usePriceListOf(json);
    if (m_hasBigDataCache && m_sharedBigData && m_sharedBigData->data.contains("friends") &&
        m_sharedBigData->data["friends"].is_array() && !m_sharedBigData->data["friends"].empty()) {
        m.facebookFriends.clear();
        for (const Json& f : m_sharedBigData->data["friends"]) {
            auto record = std::make_shared<FacebookFriend>();
            JSONUtils::fromJSON(*record, f);
            m.facebookFriends.push_back(std::move(record));
        }
        d.resolve(true);
        return;
    }
    std::weak_ptr<int> alive = life();
    Json profile = json;
    game->external().facebook->getFriends().then(
        [this, alive, d, profile](const Value& list) {
            if (alive.expired()) return d.resolve(false);
            Member& m = member();
            m.facebookFriends.clear();
            Json stored = Json::array();
            for (const Json& f : list.json().is_array() ? list.json() : Json::array()) {
                auto record = std::make_shared<FacebookFriend>(f);
                stored.push_back(JSONUtils::toJSONEveryProperty(*record));
                m.facebookFriends.push_back(std::move(record));
            }
            if (m_sharedBigData) {
                m_sharedBigData->data["fbInfo"] = profile;
                m_sharedBigData->data["friends"] = std::move(stored);
                m_sharedBigData->data["lastDate"] = TimeUtils::now();
                if (!m_sharedBigData->save()) log().error("initFacebookInfo: social cache not stored");
            }
            d.resolve(true);
        },
        [d](const Value& e) {
            log().warn("initFacebookInfo: no friend list", e);
            d.resolve(false);
        });
}

}
