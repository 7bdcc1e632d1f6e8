#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

class AssetFolder;

// The social network client: session test, graph calls over HTTPS, the player's info and
// friends, pending requests and open-graph stories. This base has no SDK: login, request and
// share reject "abstract" and no token is ever set, so its graph calls fail at once with
// "session_expired"; its friends' pictures still load. The phone variant logs in through the
// SDK and sets the token. Owned by the services hub; the game object's init sets appId,
// appName and graphPrefix. Graph paths built from network ids take only ids of digits and
// "_"; an answer that comes after the member is gone is dropped.
class FacebookAPI : public ExternalBaseAPI {
public:
    // Every graph path goes below this address, after the graph prefix.
    static constexpr const char* kGraphUrl = "https://graph.facebook.com";
    // A session is valid while its expiry is more than this far ahead.
    static constexpr double kSessionMarginMs = 300000;

    FacebookAPI(std::optional<std::string> appId = std::nullopt, std::optional<std::string> appName = std::nullopt,
                std::optional<std::string> graphPrefix = std::nullopt);

    // Whether this device has a social network to log in to, post to and ask: false for this
    // base (no SDK), whose social controls answer that the service is not available.
    virtual bool isAvailable() const { return false; }
    // {id, token}, or a rejection.
    virtual Promise login(bool forceFacebookReconnection);
    bool isSessionValid() const;
    virtual void logout() {}
    Promise getInfo();
    // Entries {uid, name, picture, is_verified, is_app_user}.
    Promise getFriends(bool onlyApp = false);
    // A friend's picture as a platform::Bitmap: `url` when given (an http or https address),
    // else the network's 50 x 50 picture of `id`. One load per id and size at a time, shared
    // by its callers; "bitmap_null" when no bitmap came, "load_failed" for any failure.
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
    ~FacebookAPI() override;

    // Network ids that may become a graph path: digits and "_" only, not empty.
    static bool isNetworkId(const std::string& id);
    // Another graph host (a test's loopback server); kGraphUrl otherwise.
    void setGraphUrl(std::string url) { m_graphUrl = std::move(url); }
    const std::string& graphUrl() const { return m_graphUrl; }

    std::optional<std::string> appId;
    std::optional<std::string> appName;
    std::optional<std::string> graphPrefix;
    Json info = nullptr;  // the "/me" record once fetched; may be set from outside
    // Lets a platform variant report an incoming request; none in this build dispatches it.
    platform::Signal<const Json&> signalRequestReceived;

protected:
    // For the SDK variants, after a successful login.
    void setSession(std::string token, double expiryTimeMs);
    // The folder pictures load through, made on the first load: a remote folder with a
    // 7000 ms time-out here; the phone keeps a storage cache in front of it.
    virtual std::unique_ptr<AssetFolder> makePictureFolder();
    // Expires with this object: handlers of late answers check it before touching it.
    std::weak_ptr<int> life() const { return m_life; }

    std::optional<std::string> m_accessToken;  // never logged
    double m_expiryTime = std::numeric_limits<double>::quiet_NaN();
    bool m_openGraphAllowed = true;

private:
    std::string pictureAddress(const std::string& id, const std::string& url) const;

    std::string m_graphUrl = kGraphUrl;
    std::map<std::string, Promise> m_pictureLoads;  // "id:size" -> the load under way
    std::unique_ptr<AssetFolder> m_pictureFolder;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}
