/*
 * Logs the player in through the social SDK and shows its request and share dialogs, while graph
 * calls stay with the parent. Login asks for read permission, then publish permission, then takes
 * the token and fetches the player's info; an open session skips straight to the last step. One
 * Deferred is carried through these steps and settled by whichever ends them. SDK calls may throw,
 * so exceptions are caught here and become log lines or rejections, and SDK callbacks check life()
 * before using the object.
 */
#include "lib/multiplatform/facebook/facebook_api_mobile.hpp"

#include <exception>

#include "lib/loading/local_save_folder.hpp"
#include "lib/log/log.hpp"
#include "lib/utils/array_utils.hpp"
#include "lib/utils/string_utils.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/vendor/social_sdk.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("FacebookAPIMobile"); }

using Answer = platform::SocialSdk::LoginAnswer;

// Why a permission step left no open session.
Value loginFailure(const Answer& answer, const char* unknown) {
    // Cancelling is tested first, so it wins over an error text given with it. `unknown` names the
    // step that failed when the SDK gave no reason.
    if (answer.cancelled) return Value("cancelled");
    if (answer.error == "APPLICATION_TURNED_OFF") return Value("facebook.applicationDisabled");
    return Value(answer.error.empty() ? std::string(unknown) : answer.error);
}

Value errorOf(const std::exception& e) { return Value(Error{e.what()}); }

bool isSet(const Json& reply, const char* key) {
    return reply.is_object() && reply.contains(key) && !reply[key].is_null();
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part, so the
// result is never an empty list.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string decoded(std::string text) {
    for (char& c : text) {
        // Pluses become spaces before percent decoding, so an encoded plus survives: "a%2Bb+c"
        // gives "a+b c". If decoding fails, the text is returned with only the pluses replaced.
        if (c == '+') c = ' ';
    }
    std::string out;
    return StringUtils::decodeURIComponent(text, out) ? out : text;
}
}

FacebookAPIMobile::FacebookAPIMobile(platform::SocialSdk* sdk, std::optional<std::string> appId,
                                     std::optional<std::string> appName, bool useGpuSurface,
                                     std::optional<std::string> graphPrefix)
    : FacebookAPI(std::move(appId), std::move(appName), std::move(graphPrefix)), m_sdk(sdk) {
    try {
        // A missing SDK takes the same way out as a failing one: it is logged and construction
        // completes. Later methods therefore test m_sdk again.
        if (!m_sdk) throw std::runtime_error("no social SDK");
        m_sdk->init(this->appId.value_or(""));
        m_sdk->setUseGpuSurface(useGpuSurface);
    } catch (const std::exception& e) {
        log().error("init: failed", e.what());
    }
}

// Reuses an open session unless forced, and falls back to the permission steps when the reused one
// fails. A session state that cannot be read counts as closed.
Promise FacebookAPIMobile::login(bool forceFacebookReconnection) {
    Deferred login;
    bool open = false;
    try {
        open = m_sdk && m_sdk->isSessionOpen();
    } catch (const std::exception& e) {
        log().error("login: session state unreadable", e.what());
    }
    log().info("login: session open", open, "forced", forceFacebookReconnection);
    if (open && !forceFacebookReconnection) {
        std::weak_ptr<int> alive = life();
        loginSuccess().then([login](const Value& result) { login.resolve(result); },
                            [this, alive, login](const Value&) {
                                if (alive.expired()) return login.reject("cancelled");
                                // When the info call was what failed, loginSuccess has already
                                // closed the old session, so the permission step starts afresh.
                                readPermissions(login);  // the reused session did not hold
                            });
        return login.promise();
    }
    readPermissions(login);
    return login.promise();
}

void FacebookAPIMobile::readPermissions(const Deferred& login) {
    if (!m_sdk) {
        login.reject("unknown_error_read");
        return;
    }
    std::weak_ptr<int> alive = life();
    m_sdk->openSessionWithReadPermissions({"email"}, [this, alive, login](const Answer& answer) {
        if (alive.expired()) return login.reject("cancelled");
        try {
            log().info("login read:", answer.success, answer.cancelled, answer.error);
            // The session's state decides, not answer.success; the answer is used only to explain
            // a failure.
            if (m_sdk->isSessionOpen()) {
                publishPermissions(login);
            } else {
                login.reject(loginFailure(answer, "unknown_error_read"));
            }
        } catch (const std::exception& e) {
            log().error("login read: error", e.what());
            login.reject(errorOf(e));
        }
    });
}

// Reached only from readPermissions, which has already ruled out a missing SDK.
void FacebookAPIMobile::publishPermissions(const Deferred& login) {
    std::weak_ptr<int> alive = life();
    m_sdk->openSessionWithPublishPermissions({"publish_actions"}, [this, alive, login](const Answer& answer) {
        if (alive.expired()) return login.reject("cancelled");
        try {
            log().info("login publish:", answer.success, answer.cancelled, answer.error);
            // Only an open session is needed: a player who declines publishing but keeps the
            // session open is still logged in.
            if (m_sdk->isSessionOpen()) {
                login.resolve(loginSuccess());
            } else {
                login.reject(loginFailure(answer, "unknown_error_publish"));
            }
        } catch (const std::exception& e) {
            log().error("login publish: error", e.what());
            login.reject(errorOf(e));
        }
    });
}

// The session is taken: its token and expiry, then the player's info.
Promise FacebookAPIMobile::loginSuccess() {
    std::string token;
    double expiry = 0;
    try {
        token = m_sdk->accessToken();
        const double seconds = m_sdk->expirationTime();
        // The SDK counts in seconds and the session in milliseconds, so 1700000000 becomes
        // 1700000000000. Zero or less is taken as no known expiry and gets the default length from
        // now.
        expiry = seconds > 0 ? seconds * 1000 : TimeUtils::now() + kDefaultSessionMs;
    } catch (const std::exception& e) {
        log().error("loginSuccess: session unreadable", e.what());
        return Promise::rejectedWith(errorOf(e));
    }
    // Must come before getInfo, whose graph call tests this session. A token with 300000 ms or
    // less to live is stored, yet that call then fails with "session_expired".
    setSession(token, expiry);
    log().info("loginSuccess: expires", TimeUtils::date(expiry, "Y-m-d H:i:s"));
    std::weak_ptr<int> alive = life();
    return getInfo().then(
        [token](const Value& info) -> Value {
            const Json& record = info.json();
            return Json{{"id", record.is_object() && record.contains("id") ? record["id"] : Json(nullptr)},
                        {"token", token}};
        },
        [this, alive](const Value& failure) -> Value {
            if (!alive.expired()) {
                log().warn("loginSuccess: failed", failure);
                // A session whose info cannot be fetched is closed in the SDK, so the next login
                // does not find it open and reuse it. The original failure is still passed on.
                logout();
            }
            throw failure;
        });
}

void FacebookAPIMobile::logout() {
    if (!m_sdk) return;
    try {
        m_sdk->closeSessionAndClearTokenInformation();
    } catch (const std::exception& e) {
        log().error("logout: failed", e.what());
    }
}

void FacebookAPIMobile::trackInstall() {
    // An install is reported under the application id, so a missing or empty one ends here with a
    // warning.
    if (!m_sdk || !appId || appId->empty()) {
        log().warn("trackInstall: no application id");
        return;
    }
    try {
        m_sdk->publishInstall(*appId);
    } catch (const std::exception& e) {
        log().error("trackInstall: failed", e.what());
    }
}

// Caps the recipients of one request with a random choice. A list shorter than the limit comes
// back untouched; one of exactly the limit keeps all its ids in shuffled order.
std::string FacebookAPIMobile::getLimitedRequestIds(const std::string& ids) const {
    std::vector<std::string> list = split(ids, ',');
    if (list.size() < kMaxRequestIds) return ids;
    ArrayUtils::shuffle(list);
    std::string limited;
    for (std::size_t i = 0; i < kMaxRequestIds; ++i) limited += (i ? "," : "") + list[i];
    return limited;
}

// Turns a dialog's answer text into a record: "request=7&to[0]=12&to[1]=34" gives request "7" and
// to ["12", "34"]. The values stay texts.
Json FacebookAPIMobile::readReplyParameters(const std::string& params) {
    Json record = Json::object();
    if (params.empty()) return record;
    for (const std::string& piece : split(params, '&')) {
        if (piece.empty()) continue;
        // A piece without "=" is all name and gets an empty value, since substr with npos takes
        // the whole piece.
        const std::size_t eq = piece.find('=');
        const std::string name = decoded(piece.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : decoded(piece.substr(eq + 1));
        // Searched after decoding, so brackets that arrive percent-encoded are found too.
        const std::size_t bracket = name.find('[');
        if (!name.empty() && name.back() == ']' && bracket != std::string::npos) {
            // The number in the brackets is ignored; values are listed in order of arrival. An
            // earlier plain value of the same name is replaced by the list.
            Json& list = record[name.substr(0, bracket)];
            if (!list.is_array()) list = Json::array();
            list.push_back(value);
        } else {
            record[name] = value;
        }
    }
    return record;
}

// Shows one SDK dialog and settles its promise from the reply: parameters mean success, anything
// else is a rejection.
Promise FacebookAPIMobile::dialog(const std::string& method, const Json& params, bool parseParameters) {
    if (!isSessionValid()) return Promise::rejectedWith("session_expired");
    if (!m_sdk) return Promise::rejectedWith("unknownError");
    Deferred answered;
    try {
        // `this` is not captured, so the late reply needs only the life() token and its own
        // copies.
        m_sdk->dialog(method, params, [alive = life(), answered, parseParameters](const Json& reply) {
            if (alive.expired()) return answered.reject("cancelled");
            if (reply.is_null()) return answered.reject("unknownError");
            if (isSet(reply, "params")) {
                // Parameters that are present but not text count as an empty text, which is still
                // a success.
                const std::string text = reply["params"].is_string() ? reply["params"].get<std::string>() : "";
                return answered.resolve(parseParameters ? Value(readReplyParameters(text)) : Value(text));
            }
            // An error holding the text "null" is read as a cancel, as is any non-null cancelled
            // or cancel field. Other replies become the rejection reason whole.
            const bool cancelled = (reply.contains("error") && reply["error"] == "null") || isSet(reply, "cancelled") ||
                                   isSet(reply, "cancel");
            answered.reject(cancelled ? Value("cancelled") : Value(reply));
        });
    } catch (const std::exception& e) {
        log().error("dialog: failed", method, e.what());
        answered.reject(errorOf(e));
    }
    return answered.promise();
}

Promise FacebookAPIMobile::request(const std::string& message, const Json& data, const std::string& ids) {
    if (!isSessionValid()) return Promise::rejectedWith("session_expired");
    return dialog(
        "apprequests",
        Json{{"data", data}, {"message", message}, {"to", getLimitedRequestIds(ids)}, {"frictionlessRequests", true}},
        true);
}

Promise FacebookAPIMobile::share(const std::string& title, const std::string& message, const std::string& url,
                                 const std::string& picture, const Json& to, const Json&) {
    return dialog("feed",
                  Json{{"link", url}, {"name", title}, {"description", message}, {"picture", picture}, {"to", to}},
                  false);
}

std::unique_ptr<AssetFolder> FacebookAPIMobile::makePictureFolder() {
    AssetFolderOptions remote;
    remote.name = "facebook";
    AssetFolderOptions cache;
    cache.url = "facebook/";
    cache.name = "facebook";
    // The remote folder sits behind the stored one and keeps the default time-out, where the
    // parent sets 7000 ms.
    return std::make_unique<LocalSaveFolder>(std::move(cache), std::make_unique<RemoteFolder>(std::move(remote)));
}

}
