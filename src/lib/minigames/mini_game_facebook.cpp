/*
 * Links the game to the social network: login, requests between friends, shares, and the dialogs
 * for them. Sending and sharing pass through checkIsConnected, which accepts a valid session or
 * reconnects through the game server before the network is called. Pending requests go from
 * getPendingRequests to showRequests and on to acceptRequests, which sends the answers, reloads
 * the account when needed and consumes the list. The friends and requests dialogs each hold a
 * Deferred while open, so a second call joins the first. Dialogs are made on first use, handed to
 * the ui and reused through raw pointers.
 */
#include "lib/minigames/mini_game_facebook.hpp"

#include <map>

#include "lib/err.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_friends_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_requests_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_share_dialog.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/theme/shell_texts.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/text/text.hpp"

namespace lib {

namespace {
Logger& logger() { return Log::use("MiniGameFacebook"); }

// A number is not converted: an id of 11 reads as empty, "11" as 11. Ids must therefore arrive as
// text.
std::string textOf(const Json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// rfind with position 0 tries the match at the start of the text alone, so a long text is not
// searched through.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}

// The game is held by reference and must outlive this object.
MiniGameFacebook::MiniGameFacebook(MiniGame& game) : m_game(game) {}

// The network object is the hub's and may live on, so the handler is taken off its signal here.
// The connection is set just when init found a network.
MiniGameFacebook::~MiniGameFacebook() {
    *m_alive = false;
    if (m_requestConnection && m_game.external().facebook) {
        m_game.external().facebook->signalRequestReceived.remove(m_requestConnection);
    }
}

// Listens for requests that arrive while the game runs. The signal's content is not used: the
// handler fetches the pending list anew.
void MiniGameFacebook::init() {
    FacebookAPI* network = m_game.external().facebook.get();
    if (!network) return;
    std::weak_ptr<bool> alive = m_alive;
    m_requestConnection = network->signalRequestReceived.add([this, alive](const Json&) {
        if (!alive.expired()) showIncomingRequests();
    });
}

// Without a language the key itself is returned, so a text is still shown.
std::string MiniGameFacebook::t(const std::string& key, const Json& params) const {
    return m_game.lang ? m_game.lang->t(key, params) : key;
}

std::string MiniGameFacebook::configText(const char* key) const { return textOf(m_game.config(), key); }

// A reference to the account's own list, not a copy: it is good for as long as the account keeps
// that list, and must not be held across a change of account.
const MiniGameFacebook::Friends& MiniGameFacebook::friends() const {
    return const_cast<MiniGame&>(m_game).account().facebookFriends;
}

// Both are needed: a network object in the hub, and its own word that it works on this device.
bool MiniGameFacebook::isAvailable() const {
    const FacebookAPI* network = const_cast<MiniGame&>(m_game).external().facebook.get();
    return network && network->isAvailable();
}

// The common answer when there is no social network. The player is told by the notice, and the
// rejection stops the caller's chain.
Promise MiniGameFacebook::answerNotAvailable() {
    logger().info("no social network on this device");
    if (m_game.ui) m_game.ui->showNotAvailable();
    return Promise::rejectedWith(Err::CANCELLED);
}

// ---- connection ----

Promise MiniGameFacebook::facebookReconnection() {
    m_game.config()["forceFacebookReconnection"] = true;
    if (!m_game.server) return Promise::rejectedWith("notReady");
    std::weak_ptr<bool> alive = m_alive;
    // The flag is lowered on success and on failure alike, so that a later ordinary connection is
    // not forced as well. The result is reduced to true.
    return m_game.server->connection()
        .always([this, alive] {
            if (!alive.expired()) m_game.config()["forceFacebookReconnection"] = false;
        })
        .then([](const Value&) -> Value { return true; });
}

// Makes sure there is a social session before a call to the network. The checks run from the
// cheapest up, and a login is tried just when the device is online and has a social network.
Promise MiniGameFacebook::checkIsConnected() {
    ExternalAPI& hub = m_game.external();
    if (!hub.network || !hub.network->isConnected()) return Promise::rejectedWith(Err::NETWORK_NOT_CONNECTED);
    // No login to try on a device without a social network.
    if (!isAvailable()) return Promise::rejectedWith(Err::NOT_AVAILABLE);
    // Both must hold. A linked account whose session has run out reconnects, and so does a guest
    // account even if the device has a session.
    const bool linked = m_game.account().hasFacebookId();
    if (linked && hub.facebook && hub.facebook->isSessionValid()) return Promise::resolvedWith(true);
    m_game.config()["facebookConnect"] = true;
    std::weak_ptr<bool> alive = m_alive;
    return facebookReconnection().otherwise([this, alive](const Value& reason) -> Value {
        // Puts the flag back to what the account is: false again for a guest whose login failed,
        // still true for an account already linked.
        if (!alive.expired()) m_game.config()["facebookConnect"] = m_game.account().hasFacebookId();
        return Promise::rejectedWith(reason);
    });
}

// ---- requests ----

Promise MiniGameFacebook::acceptRequests(const Json& requests) {
    // Handles the requests the player accepted. An "ask_" request is answered with a "send_" one,
    // and a "send_" request is confirmed to the server. Entries without data or sender, or of a
    // type missing from this table, are skipped.
    const Json types = getRequestTypes();
    // Askers by the answer they get: "send_<type>", with the ask's detail carried back.
    std::map<std::string, std::vector<std::string>> askers;
    bool answerAccepted = false;
    if (requests.is_array()) {
        for (const Json& request : requests) {
            if (!request.is_object() || !request.contains("data") || !request.contains("from")) continue;
            const std::string data = textOf(request, "data");
            const std::string type = requestType(data);
            if (type.empty() || !types.contains(type)) continue;
            const std::string detail = requestDetail(data);
            // The detail is copied into the answer sent out below, so a malformed one drops its
            // request before that.
            if (!isValidRequestDetail(detail)) {
                logger().warn("acceptRequests: a request with a malformed detail, skipped");
                continue;
            }
            const std::string from = textOf(request["from"], "id");
            if (startsWith(data, "ask_")) {
                // Asks that share a type and detail share one answer: "ask_x" from 11 and from 12
                // both go under "send_x", and one request is sent to "11,12".
                const std::string answer =
                    "send_" + type + (detail.empty() ? std::string() : kRequestDetailSeparator + detail);
                if (!from.empty()) askers[answer].push_back(from);
            } else if (startsWith(data, "send_")) {
                // Remembered for the end, where an accepted "send_" request calls for a reload of
                // the account.
                answerAccepted = true;
                // Ids go out as text: a social id may not fit a double exactly.
                if (m_game.server) {
                    m_game.server->addAction(
                        "/facebook/confirm",
                        Json{{"id", textOf(request, "id")}, {"from", from}, {"type", "confirm_" + type}});
                }
            }
        }
    }
    // The answers go out one after another; a failure does not stop the others.
    auto failure = std::make_shared<std::optional<Value>>();
    // Starts fulfilled, and each turn of the loop adds one send to its end. With no askers it
    // stays as it is and the final step follows directly.
    Promise chain = Promise::resolvedWith();
    std::weak_ptr<bool> alive = m_alive;
    for (const auto& asker : askers) {
        // Named copies: clang 14 lambdas may not capture structured bindings.
        const auto& data = asker.first;
        const auto& ids = asker.second;
        std::string joined;
        for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
        // The second text of the pair is the message of an answer; showSendRequest takes the
        // first, for an ask. The type is in the table, because the loop above let no other into
        // the map.
        const Json pair = types[requestType(data)];
        const std::string message =
            pair.is_array() && pair.size() > 1 && pair[1].is_string() ? pair[1].get<std::string>() : "";
        chain = chain.then([this, alive, data, message, joined, failure](const Value&) -> Value {
            if (alive.expired()) return Value();
            // A failed send leaves its reason in `failure` and the link still ends fulfilled, so
            // the next send runs. If two fail, the later reason is the one kept.
            return Value(sendRequest(data, message, joined)
                             .then([](const Value&) -> Value { return Value(); },
                                   [failure](const Value& reason) -> Value {
                                       *failure = reason;
                                       return Value();
                                   }));
        });
    }
    return chain.then([this, alive, requests, answerAccepted, failure](const Value&) -> Value {
        if (alive.expired()) return Value();
        // The reload brings in what the accepted requests changed on the server. It is skipped
        // when a send failed, and that failure is then the result.
        if (answerAccepted && !failure->has_value() && m_game.server) {
            return Value(m_game.server->reload(true).then(
                [this, alive, requests](const Value&) -> Value {
                    if (!alive.expired()) consumeRequests(requests);
                    return requests;
                },
                [this, alive, requests](const Value& reason) -> Value {
                    // The requests were already confirmed by now, so they are consumed although
                    // the reload failed.
                    if (!alive.expired()) consumeRequests(requests);
                    return Promise::rejectedWith(reason);
                }));
        }
        // Consumed before the outcome is given, with or without a failed send, so the list is
        // settled by the time the caller hears of it.
        consumeRequests(requests);
        if (failure->has_value()) return Promise::rejectedWith(**failure);
        return requests;
    });
}

// Sends a request through the network's own dialog or call, then records it. `type` is the
// request's full data, such as "send_x" with a detail after it, and `ids` is a comma-separated
// list.
Promise MiniGameFacebook::sendRequest(const std::string& type, const std::string& message, const std::string& ids) {
    if (!isAvailable()) return answerNotAvailable();
    std::weak_ptr<bool> alive = m_alive;
    return checkIsConnected().then([this, alive, type, message, ids](const Value&) -> Value {
        if (alive.expired()) return Value();
        FacebookAPI* network = m_game.external().facebook.get();
        if (!network) return Promise::rejectedWith("notReady");
        return Value(network->request(message, Json(type), ids).then([this, alive, type](const Value& reply) -> Value {
            // A reply that is not JSON, or one without a "to" list, is handed back uncounted. The
            // caller gets the network's reply unchanged in each case.
            if (alive.expired() || !reply.isJson()) return reply;
            // The server and the analytics count requests by their data without the detail.
            const std::string counted = requestBaseData(type);
            const Json& r = reply.json();
            if (r.is_object() && r.contains("to") && r["to"].is_array()) {
                const Json& to = r["to"];
                // One recipient is recorded by id, several by 0: ["11"] gives total 1 and to "11",
                // ["11","12"] gives total 2 and to 0. A numeric id is turned into text by dump(),
                // so 11 becomes "11".
                Json single = 0;
                if (to.size() == 1) single = to[0].is_string() ? to[0] : Json(to[0].dump());
                if (m_game.server) {
                    m_game.server->addAction("/facebook/request",
                                             Json{{"total", to.size()}, {"to", single}, {"type", counted}});
                }
                if (m_game.external().analytics) {
                    m_game.external().analytics->event("facebook", "request_" + counted, Json{{"to", single}});
                }
            }
            return reply;
        }));
    });
}

// Posts a share once the session is there. The server and the analytics hear of it after the
// network has accepted it, so a cancelled or failed share is not counted.
Promise MiniGameFacebook::share(const std::string& type, const std::string& title, const std::string& message,
                                const std::string& url, const std::string& picture, const Json& to, const Json& ref) {
    if (!isAvailable()) return answerNotAvailable();
    std::weak_ptr<bool> alive = m_alive;
    return checkIsConnected().then([this, alive, type, title, message, url, picture, to, ref](const Value&) -> Value {
        if (alive.expired()) return Value();
        FacebookAPI* network = m_game.external().facebook.get();
        if (!network) return Promise::rejectedWith("notReady");
        return Value(
            network->share(title, message, url, picture, to, ref)
                .then([this, alive, type, to](const Value& reply) -> Value {
                    if (alive.expired()) return reply;
                    if (m_game.server) {
                        // "total" is the size of the player's friends list, not the number of
                        // recipients in `to`.
                        m_game.server->addAction("/facebook/share", Json{{"total", friends().size()}, {"type", type}});
                    }
                    if (m_game.external().analytics)
                        m_game.external().analytics->event("facebook", "share_" + type, Json{{"to", to}});
                    return reply;
                }));
    });
}

Promise MiniGameFacebook::openGraph(const std::string& title, const std::string& image, const std::string& desc,
                                    const std::string& action, const std::string& object,
                                    const std::optional<std::string>& path) {
    // Checked ahead of checkIsConnected, which would otherwise start a login for a guest. A linked
    // account with an expired session still reconnects below.
    if (!m_game.account().hasFacebookId()) return Promise::rejectedWith(Err::FACEBOOK_SESSION_REQUIRED);
    std::weak_ptr<bool> alive = m_alive;
    return checkIsConnected().then([this, alive, title, image, desc, action, object, path](const Value&) -> Value {
        if (alive.expired()) return Value();
        FacebookAPI* network = m_game.external().facebook.get();
        if (!network) return Promise::rejectedWith("notReady");
        return Value(network->openGraph(title, image, desc, action, object, path));
    });
}

// Builds the texts and the picture's address from the type, so a new type needs its two language
// keys and its picture: "x" uses "fb.og.x.title", "fb.og.x.text" and "x.jpg".
Promise MiniGameFacebook::openGraphType(const std::string& type, const std::string& action, const std::string& object,
                                        const Json& textParams, const std::optional<std::string>& path) {
    const std::string title = t("fb.og." + type + ".title", textParams);
    const std::string text = t("fb.og." + type + ".text", textParams);
    // Joined without a separator, so publicUrl has to end with a slash.
    const std::string picture = configText("publicUrl") + "facebook/opengraph/" + type + ".jpg";
    return openGraph(title, picture, text, action, object, path);
}

// Fetches the requests waiting on the network and adds those carried by the link the game was
// opened with. It starts no login: callers that need one run checkIsConnected first.
Promise MiniGameFacebook::getPendingRequests() {
    ExternalAPI& hub = m_game.external();
    if (!hub.network || !hub.network->isConnected()) return Promise::rejectedWith(Err::NETWORK_NOT_CONNECTED);
    if (!hub.facebook) return Promise::rejectedWith("notReady");
    std::weak_ptr<bool> alive = m_alive;
    return hub.facebook->getRequests().then([this, alive](const Value& value) -> Value {
        Json requests = Json::array();
        // Any other reply counts as no requests. Null entries are dropped, so the code after this
        // meets none.
        if (value.isJson() && value.json().is_array()) {
            for (const Json& r : value.json()) {
                if (!r.is_null()) requests.push_back(r);
            }
        }
        if (!alive.expired()) addURIRequests(requests);
        return requests;
    });
}

// Turns link parameters into requests. With a type "x", x_from=11 and x_fromName=Ann become
// {"data": "ask_x", "from": {"id": "11", "name": "Ann"}}, which acceptRequests handles like one
// from the network.
void MiniGameFacebook::addURIRequests(Json& requests) {
    Json& config = m_game.config();
    auto query = config.find("query");
    if (query == config.end() || !query->is_object()) return;
    const Json types = getRequestTypes();
    if (!types.is_object()) return;
    const std::optional<std::string>& own = m_game.account().facebookId;
    // The sender must be one of the player's friends: a shared link names anyone it likes.
    auto isFriend = [this](const std::string& id) {
        for (const auto& f : friends()) {
            if (f && f->id == id) return true;
        }
        return false;
    };
    for (const auto& [type, pair] : types.items()) {
        const std::string fromKey = type + "_from", nameKey = type + "_fromName";
        const std::string from = textOf(*query, fromKey.c_str());
        // The player's own link is passed over. `own` is read just when the account has a social
        // id, as the left side of the || settles the test for a guest.
        if (!from.empty() && (!m_game.account().hasFacebookId() || from != *own)) {
            if (isFriend(from)) {
                // The name is whatever the link says: plain text, cut short, before anything shows it.
                requests.push_back(
                    Json{{"data", "ask_" + type},
                         {"from", {{"id", from}, {"name", plainName(textOf(*query, nameKey.c_str()))}}}});
            } else {
                logger().warn("addURIRequests: a link's sender is not a friend, ignored");
            }
        }
        // Removed whether the sender was taken or not, so a second look at the pending requests
        // does not bring the same link back.
        query->erase(fromKey);
        query->erase(nameKey);
    }
}

void MiniGameFacebook::consumeRequests(const Json& requests) {
    if (FacebookAPI* network = m_game.external().facebook.get()) network->consumeRequests(requests);
}

// Runs from the network's signal, where no caller waits for the promise or handles its rejection.
void MiniGameFacebook::showIncomingRequests() { showAcceptRequests().silent(); }

// ---- dialogs ----

Promise MiniGameFacebook::showSendRequest(const std::string& type, const std::string& message) {
    // Lets the player choose friends and sends them the request. Closing the chooser rejects its
    // promise, and the send step is then skipped.
    if (!isAvailable()) return answerNotAvailable();
    std::string text = message;
    if (text.empty()) {
        const Json types = getRequestTypes();
        const std::string kind = requestType(type);
        // With no message given, the type's first text is used. A type missing from the table, or
        // one with no text there, leaves the message empty.
        if (types.contains(kind) && types[kind].is_array() && !types[kind].empty() && types[kind][0].is_string()) {
            text = types[kind][0].get<std::string>();
        }
    }
    std::weak_ptr<bool> alive = m_alive;
    return showSelectFriends().then([this, alive, type, text](const Value& chosen) -> Value {
        if (alive.expired()) return Value();
        std::string ids;
        if (auto list = chosen.as<Friends>()) {
            for (const auto& f : *list) {
                // Friends without an id are left out, and the comma comes just before the second
                // id and later ones: 11 and 12 give "11,12".
                if (f && f->id) ids += (ids.empty() ? "" : ",") + *f->id;
            }
        }
        return Value(sendRequest(type, text, ids));
    });
}

// Runs the whole path for incoming requests: fetch, choose, accept. showIfNone marks a look the
// player asked for; it allows a login, opens the dialog even for an empty list and reports a
// failed fetch.
Promise MiniGameFacebook::showAcceptRequests(bool showIfNone) {
    if (!isAvailable()) {
        // Only the player's tap (showIfNone) hears about it; the game's own look finds nothing.
        if (showIfNone) return answerNotAvailable();
        return Promise::resolvedWith(true);
    }
    std::weak_ptr<bool> alive = m_alive;
    // A look the game makes by itself must not bring up a login, so it goes straight to the fetch.
    Promise check = showIfNone ? checkIsConnected() : Promise::resolvedWith(true);
    return check.then([this, alive, showIfNone](const Value&) -> Value {
        if (alive.expired()) return Value();
        return Value(getPendingRequests().then(
            [this, alive, showIfNone](const Value& pending) -> Value {
                if (alive.expired()) return Value();
                const Json requests = pending.isJson() ? pending.json() : Json::array();
                // Nothing is waiting and nobody asked, so the look ends as a success with no
                // dialog.
                if (requests.empty() && !showIfNone) return true;
                return Value(showRequests(requests).then(
                    [this, alive](const Value& accepted) -> Value {
                        if (alive.expired()) return Value();
                        return Value(acceptRequests(accepted.json())
                                         .then([](const Value&) -> Value { return true; },
                                               [this, alive](const Value& reason) -> Value {
                                                   // Reasons that Err marks as ignored get no error
                                                   // message. The rejection is passed on in both cases,
                                                   // so the caller can still tell.
                                                   if (!alive.expired() && !Err::isIgnored(reason)) {
                                                       m_game.handleError(
                                                           Value(t(std::string(shell_texts::kRequestsAcceptFailed))));
                                                   }
                                                   return Promise::rejectedWith(reason);
                                               }));
                    },
                    [this, alive, requests](const Value& reason) -> Value {
                        // Closed by the player: every pending request goes.
                        if (!alive.expired()) consumeRequests(requests);
                        return Promise::rejectedWith(reason);
                    }));
            },
            [this, alive, showIfNone](const Value& reason) -> Value {
                // This handler belongs to the same then() as the one above, so it hears a failed
                // fetch but not a closed dialog or a failed acceptance, which are dealt with
                // there.
                if (!alive.expired() && showIfNone)
                    m_game.handleError(Value(t(std::string(shell_texts::kRequestsRetrieveFailed))));
                return Promise::rejectedWith(reason);
            }));
    });
}

// Opens the friends chooser and resolves with the chosen list. While it is open, or while the
// login before it runs, another call gets the same promise instead of a second dialog.
Promise MiniGameFacebook::showSelectFriends() {
    if (m_selectFriendsDeferred) return m_selectFriendsDeferred->promise();
    if (!isAvailable()) return answerNotAvailable();
    m_selectFriendsDeferred = Deferred();
    // The callbacks settle this copy, since the member is reset before that. The code relies on
    // copies of a Deferred sharing one promise.
    Deferred slot = *m_selectFriendsDeferred;
    std::weak_ptr<bool> alive = m_alive;
    checkIsConnected().then(
        [this, alive, slot](const Value&) -> Value {
            if (alive.expired()) return Value();
            MiniGameUI* ui = m_game.ui;
            if (!ui) {
                // Reset before the rejection, so a handler that calls this method again starts a
                // new choice instead of joining the finished one. The other exits keep the same
                // order.
                m_selectFriendsDeferred.reset();
                slot.reject(Err::CANCELLED);
                return Value();
            }
            if (!m_vselectFriends) {
                auto made = ui->theme().createFacebookFriendsDialog();
                // The pointer is taken before the move. From the next line on the ui owns the
                // dialog, and this class keeps a plain pointer for later openings.
                m_vselectFriends = made.get();
                ui->showDialog(std::move(made), false);
            } else {
                m_vselectFriends->cleanup();
                ui->showDialog(m_vselectFriends, false);
            }
            m_vselectFriends->modal = false;
            m_vselectFriends->setupFriends(friends(), [this, alive, slot](const Friends& chosen) {
                if (alive.expired()) return;
                m_game.ui->hideDialog(m_vselectFriends);
                m_selectFriendsDeferred.reset();
                // The chosen list is copied into a shared object, because the callback's reference
                // need not outlast the call. showSendRequest reads it back by the same type.
                slot.resolve(Value::object(std::make_shared<Friends>(chosen)));
            });
            // Added at each opening and meant for one use: closing the dialog without a choice is
            // a cancel.
            m_vselectFriends->signalClosed.addOnce([this, alive, slot] {
                if (alive.expired()) return;
                m_selectFriendsDeferred.reset();
                slot.reject(Err::CANCELLED);
            });
            return Value();
        },
        [this, alive, slot](const Value&) -> Value {
            // A failed login ends as CANCELLED too; its own reason is not passed on.
            if (!alive.expired()) m_selectFriendsDeferred.reset();
            slot.reject(Err::CANCELLED);
            return Value();
        });
    // Taken from the local copy, since the member would be empty here if one of the callbacks
    // above had already run.
    return slot.promise();
}

// Shows the pending requests and resolves with the ones the player accepts. A call made while the
// dialog is open gets the first call's promise, and its own list is not shown.
Promise MiniGameFacebook::showRequests(const Json& requests) {
    if (m_selectRequestsDeferred) return m_selectRequestsDeferred->promise();
    MiniGameUI* ui = m_game.ui;
    if (!ui) return Promise::rejectedWith(Err::CANCELLED);
    m_selectRequestsDeferred = Deferred();
    Deferred slot = *m_selectRequestsDeferred;
    if (!m_vselectRequests) {
        auto made = ui->theme().createFacebookRequestsDialog();
        m_vselectRequests = made.get();
        ui->showDialog(std::move(made), false);
    } else {
        // Cleaned up before it is shown again, as the same dialog served an earlier list.
        m_vselectRequests->cleanup();
        ui->showDialog(m_vselectRequests, false);
    }
    m_vselectRequests->modal = false;
    std::weak_ptr<bool> alive = m_alive;
    // The dialog is hidden and the slot freed before the result goes out, so acceptRequests runs
    // with no chooser open.
    m_vselectRequests->setupRequests(requests, [this, alive, slot](const Json& accepted) {
        if (alive.expired()) return;
        m_game.ui->hideDialog(m_vselectRequests);
        m_selectRequestsDeferred.reset();
        slot.resolve(accepted);
    });
    // Closing is told apart from accepting by the rejection, on which showAcceptRequests consumes
    // the whole list.
    m_vselectRequests->signalClosed.addOnce([this, alive, slot] {
        if (alive.expired()) return;
        m_selectRequestsDeferred.reset();
        slot.reject(Err::CANCELLED);
    });
    return slot.promise();
}

// The picture comes through a hook set from outside. Without it the promise is rejected, and
// showShare hands that promise to the dialog all the same.
Promise MiniGameFacebook::getShareTexture(const std::string& type) {
    if (!loadTexture) return Promise::rejectedWith(Err::NOT_FOUND);
    return loadTexture("fb/" + type);
}

// Opens the share dialog for a type and settles when it hides: fulfilled after a successful share,
// rejected otherwise. The post and the dialog have separate texts, "postTitle" and "postText" for
// the first, "dialogTitle" and "dialogText" for the second.
Promise MiniGameFacebook::showShare(const std::string& type, const Json& textParams, const std::string& uri,
                                    const Json& to, const Json& ref, const std::string& picture) {
    MiniGameUI* ui = m_game.ui;
    if (!ui) return Promise::rejectedWith(true);
    const std::string title = t("fb.share." + type + ".postTitle", textParams);
    const std::string text = t("fb.share." + type + ".postText", textParams);
    // mainUrl and uri are joined as they are, so the slash between them has to come from one of
    // the two.
    const std::string link = configText("mainUrl") + uri;
    const std::string image = picture.empty() ? configText("publicUrl") + "facebook/share/" + type + ".jpg" : picture;

    if (!m_vshare) {
        auto made = ui->theme().createFacebookShareDialog();
        m_vshare = made.get();
        // A new dialog is given to the ui while invisible and hidden at once, so its texts and
        // picture can be set before it is seen. The signalHide handler is added further down, so
        // this first hide settles no result.
        m_vshare->setVisible(false);
        ui->showDialog(std::move(made), false);
        ui->hideDialog(m_vshare);
    }
    m_vshare->cleanup();
    // A theme's dialog may have no title or message, so each is tested before its text is set.
    if (m_vshare->title()) m_vshare->title()->setText(t("fb.share." + type + ".dialogTitle", textParams));
    if (m_vshare->message()) m_vshare->message()->setText(t("fb.share." + type + ".dialogText", textParams));
    m_vshare->addImageLoader(getShareTexture(type));

    Deferred result;
    // Shared between the share callback and the hide handler, which run at different times after
    // this method has returned.
    auto shared = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = m_alive;
    // May run more than once in one opening, as a failed share leaves the dialog up for another
    // try.
    m_vshare->setupShare([this, alive, type, title, text, link, image, to, ref, shared] {
        if (alive.expired()) return;
        share(type, title, text, link, image, to, ref)
            .then(
                [this, alive, shared](const Value&) -> Value {
                    if (alive.expired()) return Value();
                    *shared = true;
                    // The flag is raised before the dialog is hidden, because the hide handler
                    // reads it; in the other order a successful share would be rejected.
                    m_game.ui->hideDialog(m_vshare);
                    return Value();
                },
                [](const Value&) -> Value { return Value(); });  // a failed share leaves the dialog open
    });
    // One handler covers every way the dialog can go, and the flag alone tells a share from a
    // plain close.
    m_vshare->signalHide.addOnce([result, shared] {
        if (*shared) result.resolve(true);
        else result.reject(true);
    });
    m_vshare->modal = false;
    ui->showDialog(m_vshare, false);
    return result.promise();
}

}
