#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

// The social network client: session test, graph calls over HTTPS, the player's info and
// friends, pending requests and open-graph stories. This base has no SDK: login, request and
// share reject "abstract" and no token is ever set, so its graph calls fail at once with
// "session_expired". The phone variant logs in through the SDK and sets the token.
// Owned by the services hub; the game object's init sets appId, appName and graphPrefix.
class FacebookAPI : public ExternalBaseAPI {
public:
    // Every graph path goes below this address, after the graph prefix.
    static constexpr const char* kGraphUrl = "https://graph.facebook.com";
    // A session is valid while its expiry is more than this far ahead.
    static constexpr double kSessionMarginMs = 300000;

    FacebookAPI(std::optional<std::string> appId = std::nullopt, std::optional<std::string> appName = std::nullopt,
                std::optional<std::string> graphPrefix = std::nullopt);

    // {id, token}, or a rejection.
    virtual Promise login(bool forceFacebookReconnection);
    bool isSessionValid() const;
    virtual void logout() {}
    Promise getInfo();
    // Entries {uid, name, picture, is_verified, is_app_user}.
    Promise getFriends(bool onlyApp = false);
    // A bitmap; the base has no picture folder (see the .cpp).
    virtual Promise loadPicture(const std::string& id, const std::string& url, int size);
    virtual void cancelPicture(const std::string& id, const std::string& url, int size = 64);
    virtual Promise request(const std::string& message, const Json& data, const std::string& ids);
    virtual Promise share(const std::string& title, const std::string& message, const std::string& url,
                          const std::string& picture, const Json& to = nullptr, const Json& ref = nullptr);
    virtual void trackInstall() {}
    Promise getRequests();
    // One request record or a list of them; each with an `id` is deleted, unawaited.
    void consumeRequests(const Json& o);
    Promise openGraph(const std::string& title, const std::string& image, const std::string& description,
                      const std::string& action, const std::string& object,
                      const std::optional<std::string>& path = std::nullopt);
    // The parsed reply, or a rejection with the failure's type.
    Promise graph(const std::string& uri, Json params = nullptr, const std::string& method = "get",
                  std::uint32_t timeout = 5000);

    void dispose() override;

    std::optional<std::string> appId;
    std::optional<std::string> appName;
    std::optional<std::string> graphPrefix;
    Json info = nullptr;  // the "/me" record once fetched; may be set from outside
    // Lets a platform variant report an incoming request; none in this build dispatches it.
    platform::Signal<const Json&> signalRequestReceived;

protected:
    // For the SDK variants, after a successful login.
    void setSession(std::string token, double expiryTimeMs);

    std::optional<std::string> m_accessToken;  // never logged
    double m_expiryTime = std::numeric_limits<double>::quiet_NaN();
    bool m_openGraphAllowed = true;
};

}  // namespace lib
