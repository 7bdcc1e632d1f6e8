// One request's road: the retry, the lock, the reconnection, the queue and the difference,
// and what a reply changes in the account.
#include <algorithm>
#include <cmath>
#include <utility>

#include "lib/err.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/saved_data_patch.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/json_text.hpp"
#include "lib/utils/object_utils.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/json_reader.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("MiniGameServer"); }

Json errorRecord(const char* code) { return Json{{"message", code}}; }

// Copies a reply replaces (the acknowledged copy, the unacknowledged ones) are taken apart on
// the loop's next turn: freeing a whole saved game is no part of answering the reply.
void freeLater(Json replaced) {
    if (!replaced.is_structured() || replaced.empty()) return;
    platform::EventLoop* loop = platform::EventLoop::installed();
    if (loop) loop->callLater([held = std::make_shared<Json>(std::move(replaced))] {});
}

}

bool MiniGameServer::networkConnected() {
    ExternalAPI& external = game->external();
    return external.network && external.network->isConnected();
}

Promise MiniGameServer::httpRequest(const std::string& method, const std::string& uri, Json params, bool save) {
    // A request made while a failure is pending gets one attempt only.
    bool failurePending = !connectError.isUndefined();
    Deferred d;
    std::weak_ptr<int> alive = life();
    httpRequestVerif(method, uri, params, save)
        .then([d](const Value& payload) { d.resolve(payload); },
              [this, alive, d, failurePending, method, uri, params, save](const Value& error) {
                  if (alive.expired() || failurePending) {
                      d.reject(error);
                      return;
                  }
                  httpRequestVerif(method, uri, params, save)
                      .then([d](const Value& payload) { d.resolve(payload); },
                            [d](const Value& second) { d.reject(second); });
              });
    return d.promise();
}

Promise MiniGameServer::httpRequestVerif(const std::string& method, const std::string& uri, Json params, bool save) {
    // Offline: fails at once and leaves the pending failure as it was.
    if (!networkConnected()) return Promise::rejectedWith(errorRecord(Err::NETWORK_NOT_CONNECTED));
    Deferred d;
    std::weak_ptr<int> alive = life();
    verifSync().then([this, alive, d, method, uri, params, save](const Value& grant) {
        if (alive.expired()) return;
        BusyLock::Ticket ticket = ticketOf(grant);
        // A save whose outcome is unknown also reconnects first: the reply brings the data.
        if (connectError.isUndefined() && m_unackedData.empty()) {
            httpRequestGo(d, method, uri, params, save, ticket);
            return;
        }
        connectHolding(ticket, d, [this, d, method, uri, params, save, ticket] {
            httpRequestGo(d, method, uri, params, save, ticket);
        });
    });
    return d.promise();
}

void MiniGameServer::httpRequestGo(Deferred d, const std::string& method, const std::string& uri, Json params,
                                   bool save, BusyLock::Ticket ticket) {
    auto out = std::make_shared<Outgoing>();
    auto fields = std::make_shared<Json>(params.is_object() ? std::move(params) : Json::object());
    prepareData(*out, save);
    std::weak_ptr<int> alive = life();
    auto fail = [this, d, ticket](const Value& error) {
        connectError = error;
        m_lock.release(ticket);
        d.reject(error);
        signalHttpRequestError.dispatch(error);
    };
    // One clock reading for the actions' ages and the form's time.
    const double now = sendingTime();
    addQueueFields(*fields, *out, save, now);
    std::optional<Promise> sent;
    if (http) {
        sent = http->requestAt(now, method, uri, fields.get(), static_cast<std::uint32_t>(requestTimeoutMs));
    }
    // Once the request is on its way: the record's text is made while the server answers,
    // and the reply, which runs on this thread too, always finds it queued.
    storeOutgoing(*out);
    if (!sent) {
        log().error("httpRequestGo: no REST client for", uri);
        sent = Promise::rejectedWith(errorRecord(Err::REQUEST_FAILED));
    }
    sent->then(
        [this, alive, d, ticket, out, uri, fail](const Value& reply) {
            if (alive.expired()) return;
            Json payload = reply.isJson() ? reply.json() : Json(nullptr);
            if (!takeReply(payload, *out)) {
                fail(errorRecord(Err::REQUEST_FAILED));
                return;
            }
            if (!localSave()) log().error("httpRequestGo: account not stored after", uri);
            connectError = Value();
            m_lock.release(ticket);
            d.resolve(std::move(payload));
            signalHttpRequestOK.dispatch();
        },
        [alive, d, fail](const Value& error) {
            if (alive.expired()) {
                d.reject(error);
                return;
            }
            fail(error);
        });
}

double MiniGameServer::sendingTime() { return std::floor(TimeUtils::now()); }

void MiniGameServer::storeOutgoing(const Outgoing& out) {
    if (!out.storeFirst) return;
    // Noted as unacknowledged until a reply says what became of them: the data as they went
    // out, which nothing has changed since the difference was made (the form and the request
    // are built in the same call), copied once the request is on its way rather than before.
    m_unackedData.push_back(member().data);
    // Queued as the request leaves, so the writer has it on the disk in the time the server
    // takes to answer; the reply's own record follows it in the same order.
    const bool queued = localSave([](const std::string& error) {
        if (!error.empty()) log().error("generateData: unacknowledged data not stored");
    });
    if (!queued) log().error("generateData: unacknowledged data not stored");
}

std::optional<std::string> MiniGameServer::generateActions(Outgoing& out, double now) {
    Json& actions = member().actions;
    if (!actions.is_array() || actions.empty()) return std::nullopt;
    // Whole milliseconds on the wire: a server that reads whole numbers refuses fractions.
    now = std::floor(now);
    for (Json& a : actions) {
        double date = a.contains("date") && a["date"].is_number() ? std::floor(a["date"].get<double>()) : now;
        a["time"] = std::isfinite(now - date) ? now - date : 0.0;
        if (a.contains("actionId") && a["actionId"].is_string())
            out.actionIds.push_back(a["actionId"].get<std::string>());
    }
    return jsonText(actions);
}

std::optional<std::string> MiniGameServer::generateData(Outgoing& out) {
    Member& m = member();
    if (ObjectUtils::isEmpty(m.data) && !ObjectUtils::isEmpty(m.oldData)) {
        m.data = m.oldData;
        log().error("!!! data reset canceled !!!");
        game->reportError(false);
    }
    // While an earlier save's outcome is unknown the server may hold either copy, and no
    // difference is right from both: none goes out until a reply brings the server's data
    // (the reconnection that such a request makes first does).
    if (!m_unackedData.empty()) return std::nullopt;
    out.carriesData = true;
    std::optional<Json> delta = ObjectUtils::diff(m.oldData, m.data);
    if (!delta) {
        out.sentData = m.data;
        return std::nullopt;
    }
    // Noted, and queued for the disk as the request goes (storeOutgoing), until a reply says
    // what became of it; that copy is also the request's own record of what it sent.
    out.storeFirst = true;
    return jsonText(*delta);
}

Json& MiniGameServer::sentDataOf(Outgoing& out) {
    // Only this request's reply (or a reconnection it makes) changes the unacknowledged
    // copies while it holds the lock; an empty list would mean the copy is gone.
    if (out.storeFirst && m_unackedData.is_array() && !m_unackedData.empty()) return m_unackedData.back();
    return out.sentData;
}

void MiniGameServer::prepareData(Outgoing& out, bool save) {
    if (save) out.dataField = generateData(out);
}

void MiniGameServer::addQueueFields(Json& fields, Outgoing& out, bool save, double now) {
    if (auto actions = generateActions(out, now)) fields["actions"] = *actions;
    if (!save) return;
    if (out.dataField) fields["data"] = *out.dataField;
    double last = member().dataSaveDate;
    fields["dataTime"] = std::isfinite(last) ? std::floor(now) - std::floor(last) : 0.0;
}

bool MiniGameServer::takeReply(Json& payload, Outgoing& out) {
    Member& m = member();
    std::optional<Json> brought;
    if (payload.is_object() && payload.contains("data") && !Value(payload["data"]).isFalseLike()) {
        Json candidate = payload["data"];
        if (candidate.is_string()) {
            platform::JsonRead read = platform::JsonReader::read(candidate.get_ref<const std::string&>());
            if (!read.ok()) log().error("game data refused:", read.error);
            candidate = std::move(read.value);
        }
        if (!candidate.is_object()) {
            // Refused whole: the saved data and the acknowledged copy stay as they are, the
            // actions stay queued (a resent action is applied once, by its id).
            log().error("!!! game data not an object !!!");
            game->reportError(false);
            return false;
        }
        brought = std::move(candidate);
    }
    Json kept = Json::array();
    for (Json& a : m.actions) {
        bool wentOut = a.is_object() && a.contains("actionId") && a["actionId"].is_string() &&
                       std::find(out.actionIds.begin(), out.actionIds.end(), a["actionId"].get<std::string>()) !=
                           out.actionIds.end();
        if (!wentOut) kept.push_back(std::move(a));
    }
    m.actions = std::move(kept);
    if (brought) {
        bool ours = *brought == m.oldData || std::any_of(m_unackedData.begin(), m_unackedData.end(),
                                                         [&](const Json& d) { return d == *brought; });
        if ((!m_unackedData.empty() && ours) || brought->empty()) {
            // The server holds one of our own copies, or nothing: the local data are the
            // player's, still to be sent as the difference from what the server holds. Empty
            // data from the server never empty the player's.
            if (brought->empty() && !m.data.empty()) log().warn("takeReply: the server holds no data, ours are kept");
            freeLater(std::exchange(m.oldData, std::move(*brought)));
        } else {
            // Edits made while the request was out are kept on top of what the server sent,
            // and stay unacknowledged, so the next request carries them.
            std::optional<Json> meantime = ObjectUtils::diff(out.carriesData ? sentDataOf(out) : m.oldData, m.data);
            m.data = *brought;
            if (meantime) applyDataPatch(m.data, *meantime);
            freeLater(std::exchange(m.oldData, std::move(*brought)));
        }
        freeLater(std::exchange(m_unackedData, Json::array()));
    } else if (out.carriesData) {
        freeLater(std::exchange(m.oldData, std::move(sentDataOf(out))));  // the request is done with it
        m_unackedData = Json::array();
    }
    if (payload.is_object()) payload.erase("data");
    m.dataSaveDate = std::floor(TimeUtils::now());
    return true;
}

}
