/*
 * Talks to the social network's graph over HTTP and turns its replies into records, friend lists
 * and pictures. Nearly all calls meet in graph(), which tests the session, adds the token and
 * reduces failures to a short reason; pictures go through a folder instead and need no session. A
 * login must therefore call setSession before graph calls can succeed. Handlers that touch the
 * object after a wait first check life(), since the object may be destroyed while an answer is
 * under way.
 */
#include "lib/multiplatform/facebook/facebook_api.hpp"

#include <set>

#include "lib/communication/http.hpp"
#include "lib/loading/remote_folder.hpp"
#include "lib/log/log.hpp"
#include "lib/promise/promise_group.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/runtime/bitmap.hpp"
#include "platform/runtime/json_reader.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("FacebookAPI"); }

// A null value counts as missing. The key is tested before the [] lookup, because a lookup on a
// const record must not be given an absent key.
bool has(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) && !record[key].is_null();
}
// Gives null for anything missing, so calls can be nested over a deep record without a test at
// each level, and a loop over the result runs zero times.
Json member(const Json& record, const char* key) { return has(record, key) ? record[key] : Json(nullptr); }

// What a handler of a late answer gives once the member is gone.
Value gone() { return Value("cancelled"); }

constexpr const char* kFriendsQuery =
    "SELECT uid,name,is_app_user FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1 = me())";
}

FacebookAPI::FacebookAPI(std::optional<std::string> appId, std::optional<std::string> appName,
                         std::optional<std::string> graphPrefix)
    : appId(std::move(appId)), appName(std::move(appName)), graphPrefix(std::move(graphPrefix)) {}

FacebookAPI::~FacebookAPI() = default;

// The id is later placed in a path, so a slash, a dot or a question mark must not get through:
// "12_34" passes, "12/feed" and an empty id do not.
bool FacebookAPI::isNetworkId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id) {
        if (!(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

Promise FacebookAPI::login(bool forceFacebookReconnection) {
    log().error("login: ABSTRACT", forceFacebookReconnection);
    return Promise::rejectedWith("abstract");
}

// The margin is strict: an expiry exactly 300000 ms ahead is already refused, one of 300001 ms is
// accepted. Before the first setSession there is neither a token nor an expiry.
bool FacebookAPI::isSessionValid() const {
    return m_accessToken && !std::isnan(m_expiryTime) && m_expiryTime - TimeUtils::now() > kSessionMarginMs;
}

// Stores both values untested; isSessionValid judges them at each use. The expiry is in
// milliseconds on the same clock as TimeUtils::now().
void FacebookAPI::setSession(std::string token, double expiryTimeMs) {
    m_accessToken = std::move(token);
    m_expiryTime = expiryTimeMs;
}

// A record already held is answered at once, with no session test and no call. Only a finished
// reply is kept, so calls made before it arrives each send their own request.
Promise FacebookAPI::getInfo() {
    if (!info.is_null()) return Promise::resolvedWith(info);
    std::weak_ptr<int> alive = life();
    return graph("/me", Json{{"fields", "id,name,verified,currency,locale"}}, "get", 15000)
        .then([this, alive](const Value& reply) -> Value {
            if (alive.expired()) throw gone();
            // An empty object is turned down as well as a false-like reply, so that neither is
            // kept in `info` and handed out by later calls.
            if (reply.isFalseLike() || (reply.json().is_object() && reply.json().empty())) throw Value("no data");
            info = reply.json();
            return info;
        });
}

// Two ways to one list shape: with a graph prefix two lists are fetched side by side and merged,
// without one a single query is sent.
Promise FacebookAPI::getFriends(bool onlyApp) {
    if (graphPrefix && !graphPrefix->empty()) {
        // The app's friends, then the friends who could be invited; only the first page of each.
        Promise friends = graph("/me/friends", Json{{"fields", "id,name,picture,is_verified"}});
        Promise invitable = graph("/me/invitable_friends");
        // A failure rejects with the group of both outcomes, as it comes from the group.
        return PromiseGroup::when(friends, invitable).then([](const Value& group) -> Value {
            // The values stand in the order the promises were given to the group: 0 is the app's
            // friends, 1 the invitable ones. The flag is_app_user is set from that position, not
            // read from the reply.
            ValueList replies = group.as<PromiseGroup>()->values();
            Json friends = Json::array();
            for (const Json& f : member(replies.at(0).json(), "data")) {
                // The picture stays null for the app's friends; loadPicture can build an address
                // from the uid when its url is empty.
                friends.push_back(Json{{"uid", member(f, "id")},
                                       {"name", member(f, "name")},
                                       {"picture", nullptr},
                                       {"is_verified", member(f, "is_verified")},
                                       {"is_app_user", true}});
            }
            for (const Json& f : member(replies.at(1).json(), "data")) {
                // The address lies at picture.data.url; if a level is missing the result is null
                // and the friend is still listed.
                Json picture = member(member(member(f, "picture"), "data"), "url");
                friends.push_back(Json{{"uid", member(f, "id")},
                                       {"name", member(f, "name")},
                                       {"picture", picture},
                                       {"is_app_user", false}});
            }
            return friends;
        });
    }
    std::string q = kFriendsQuery;
    if (onlyApp) q += " AND is_app_user = 1";
    return graph("/fql", Json{{"q", q}}).then([](const Value& reply) -> Value {
        // A reply without data, such as an error record, becomes the rejection reason itself, so
        // the caller can read what the network said.
        if (!has(reply.json(), "data")) throw reply;
        return reply.json()["data"];
    });
}

std::unique_ptr<AssetFolder> FacebookAPI::makePictureFolder() {
    AssetFolderOptions options;
    options.name = "facebook";
    options.timeout = 7000;
    return std::make_unique<RemoteFolder>(std::move(options));
}

// Invitable friends carry their own picture address; anything but a web address (a local
// path, another scheme) is refused, so an outside record never reads a file of ours.
std::string FacebookAPI::pictureAddress(const std::string& id, const std::string& url) const {
    if (!url.empty()) return url.starts_with("https://") || url.starts_with("http://") ? url : std::string();
    if (!isNetworkId(id)) return {};
    // For id "123" the path is "/123/picture" below the graph host, without the graph prefix. An
    // empty result from this method means refused.
    return m_graphUrl + "/" + id + "/picture?width=50&height=50";
}

// Joins a load already under way, or checks the address and starts one. The size only tells loads
// apart: the built address asks for 50 x 50 whatever size is given.
Promise FacebookAPI::loadPicture(const std::string& id, const std::string& url, int size) {
    const std::string key = id + ":" + std::to_string(size);
    if (auto pending = m_pictureLoads.find(key); pending != m_pictureLoads.end()) return pending->second;
    const std::string address = pictureAddress(id, url);
    if (address.empty()) {
        log().warn("loadPicture: refused", id, url);
        return Promise::rejectedWith("load_failed");
    }
    // Made here and not in the constructor, where a virtual call would not reach a derived class's
    // makePictureFolder.
    if (!m_pictureFolder) m_pictureFolder = makePictureFolder();
    std::weak_ptr<int> alive = life();
    Promise load = m_pictureFolder->load(address, std::string("jpg"))
                       .then(
                           [this, alive, key](const Value& picture) -> Value {
                               // The entry goes before the bitmap test can throw, so an unusable
                               // picture is not left in the map as a load under way. The key was
                               // copied into the handler because the local one is gone by then.
                               if (!alive.expired()) m_pictureLoads.erase(key);
                               if (!picture.is<platform::Bitmap>()) {
                                   log().warn("loadPicture: bitmap is null");
                                   // This comes out as "bitmap_null": the failure handler beside
                                   // it covers only the folder's own load, not a throw from this
                                   // handler.
                                   throw Value("bitmap_null");
                               }
                               return picture;
                           },
                           [this, alive, key](const Value& failure) -> Value {
                               if (!alive.expired()) m_pictureLoads.erase(key);
                               log().warn("loadPicture: failed", key, failure);
                               throw Value("load_failed");
                           });
    m_pictureLoads.emplace(key, load);
    return load;
}

void FacebookAPI::cancelPicture(const std::string& id, const std::string& url, int) {
    // The folder knows a load by its address, so the id and url must be those given to
    // loadPicture. A refused address never started a load and has nothing to cancel.
    const std::string address = pictureAddress(id, url);
    if (m_pictureFolder && !address.empty()) m_pictureFolder->cancel(address);
}

Promise FacebookAPI::request(const std::string& message, const Json& data, const std::string& ids) {
    log().error("request: ABSTRACT", message, data, ids);
    return Promise::rejectedWith("abstract");
}

Promise FacebookAPI::share(const std::string& title, const std::string& message, const std::string& url,
                           const std::string& picture, const Json& to, const Json& ref) {
    log().error("share: ABSTRACT", title, message, url, picture, to, ref);
    return Promise::rejectedWith("abstract");
}

// Gives the pending requests with repeats removed, and deletes those repeats on the network as it
// goes. The first of each sender and data pair is the one kept.
Promise FacebookAPI::getRequests() {
    std::weak_ptr<int> alive = life();
    return graph("/me/apprequests").then([this, alive](const Value& reply) -> Value {
        if (alive.expired()) throw gone();
        if (!has(reply.json(), "data") || !reply.json()["data"].is_array()) throw reply;
        Json kept = Json::array();
        std::set<std::string> seen;
        for (const Json& r : reply.json()["data"]) {
            Json data = member(r, "data");
            Json fromId = member(member(r, "from"), "id");
            // Without a sender or data there is nothing to compare, so such a record is kept and
            // never deleted as a repeat.
            if (data.is_null() || fromId.is_null()) {
                kept.push_back(r);
                continue;
            }
            // Sender 12 with data "gift" gives "12-gift"; a second record with that key is
            // consumed.
            std::string key = logArgText(fromId) + "-" + logArgText(data);
            if (seen.insert(key).second) kept.push_back(r);
            else consumeRequests(r);  // a repeat of the same sender and data
        }
        return kept;
    });
}

void FacebookAPI::consumeRequests(const Json& o) {
    // A single record is wrapped in a list so that both forms take the same loop.
    Json list = o.is_array() ? o : Json::array({o});
    for (const Json& r : list) {
        if (!has(r, "id")) continue;  // invitations from a launch link have none
        const std::string id = logArgText(r["id"]);
        // The id becomes the path of a delete call, so anything but digits and "_" is skipped; the
        // rest of the list still goes on.
        if (!isNetworkId(id)) {
            log().warn("consumeRequests: not a request id", id);
            continue;
        }
        graph("/" + id, Json::object(), "delete").silent();
    }
}

// Posts a story in two calls: the first creates the object, the second posts the action that
// refers to it by the id returned. The three refusals, for missing app data, an earlier ban and an
// expired session, come before anything is sent.
Promise FacebookAPI::openGraph(const std::string& title, const std::string& image, const std::string& description,
                               const std::string& action, const std::string& object,
                               const std::optional<std::string>& path) {
    if (!appId || !appName) return Promise::rejectedWith("noAppData");
    if (!m_openGraphAllowed) return Promise::rejectedWith("openGraphForbidden");
    // The record travels as JSON text inside one parameter, hence the dump() below.
    Json objectRecord{{"app_id", *appId}, {"title", title}, {"image", image}, {"description", description}};
    // With app name "game" and object "level" this is "/me/objects/game:level". A given path
    // replaces the "game:" part, so it must bring its own separator.
    std::string objectPath = "/me/objects/" + (path ? *path : *appName + ":") + object;
    std::string actionPath = "/me/" + *appName + ":" + action;
    std::weak_ptr<int> alive = life();
    return graph(objectPath, Json{{"object", objectRecord.dump()}}, "post")
        .then(
            [this, alive, actionPath, object](const Value& reply) -> Value {
                if (alive.expired()) throw gone();
                if (!has(reply.json(), "id")) throw reply;
                Json params = Json::object();
                // The parameter is named after the object type, for example "level" with the new
                // object's id.
                params[object] = reply.json()["id"];
                // The action's failure forbids nothing: it comes out of this handler unchanged.
                return graph(actionPath, params, "post");
            },
            [this, alive](const Value& error) -> Value {
                std::string text = error.toString();
                // A time-out or an expired session may pass, so a later story is still tried. Any
                // other failure of the first call turns stories off, and nothing in this class
                // turns them on again.
                if (!alive.expired() && text != "timeout" && text != "session_expired") {
                    log().warn("openGraph: failed and forbidden", error);
                    m_openGraphAllowed = false;
                }
                throw error;
            });
}

// The one way to the graph. The request is sent as GET in every case; another method, such as
// "post" or "delete", travels as the parameter "method".
Promise FacebookAPI::graph(const std::string& uri, Json params, const std::string& method, std::uint32_t timeout) {
    // Must come first: the token is dereferenced below, and only a valid session guarantees that
    // there is one.
    if (!isSessionValid()) return Promise::rejectedWith("session_expired");
    if (!params.is_object()) params = Json::object();
    params["access_token"] = *m_accessToken;
    if (method != "get") params["method"] = method;
    std::string url = m_graphUrl + graphPrefix.value_or("") + uri;
    return Http::request("GET", url, Value(std::move(params)), false, timeout)
        .then(
            [](const Value& reply) -> Value {
                // A text reply is parsed here; a reply that is not text is passed on as it came.
                if (!reply.isString()) return reply;
                platform::JsonRead parsed = platform::JsonReader::read(reply.str());
                if (!parsed.ok()) throw Value("bad_json");
                return std::move(parsed.value);
            },
            [](const Value& failure) -> Value {
                const Json& f = failure.json();
                // Callers compare this reason as plain text: a failure of type "timeout" becomes
                // "timeout", which openGraph tests for. A failure without a type becomes "error".
                throw Value(f.is_object() && f.contains("type") ? f["type"] : Json("error"));
            });
}

void FacebookAPI::dispose() {
    // Calls under way are not cancelled; their handlers see life() expire only when the object is
    // destroyed.
    signalRequestReceived.removeAll();
    ExternalBaseAPI::dispose();
}

}
