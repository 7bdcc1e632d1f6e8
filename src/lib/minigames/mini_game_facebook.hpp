#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/minigames/social_request_data.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"

namespace platform {
class Texture;
}

namespace lib {

class FacebookFriend;
class MiniGame;
class VMiniGameFacebookFriendsDialog;
class VMiniGameFacebookRequestsDialog;
class VMiniGameFacebookShareDialog;

// The shell's social layer: the request protocol between players ("ask_<type>" for a gift,
// "send_<type>" answering it, with the ask's detail when it had one: see social_request_data.hpp),
// requests to friends chosen in the picker, shares through the
// share dialog, open-graph stories, and the pending requests accepted in the requests dialog.
// Everything that reaches the social network goes through the hub's social-network member;
// what the game server must know becomes a queued action of the server client. The game
// derives its own layer (request types, gifts, share pictures). Owned by the game object.
class MiniGameFacebook {
public:
    using Friends = std::vector<std::shared_ptr<FacebookFriend>>;

    explicit MiniGameFacebook(MiniGame& game);
    virtual ~MiniGameFacebook();

    void init();
    // Type name to [ask message, answer message]; the shell knows none.
    virtual Json getRequestTypes() const { return Json::object(); }

    Promise facebookReconnection();
    virtual Promise acceptRequests(const Json& requests);
    Promise sendRequest(const std::string& type, const std::string& message, const std::string& ids);
    Promise share(const std::string& type, const std::string& title, const std::string& message, const std::string& url,
                  const std::string& picture, const Json& to = nullptr, const Json& ref = nullptr);
    Promise openGraph(const std::string& title, const std::string& image, const std::string& desc,
                      const std::string& action, const std::string& object,
                      const std::optional<std::string>& path = std::nullopt);
    Promise openGraphType(const std::string& type, const std::string& action, const std::string& object,
                          const Json& textParams = nullptr, const std::optional<std::string>& path = std::nullopt);
    Promise getPendingRequests();
    void addURIRequests(Json& requests);
    void consumeRequests(const Json& requests);
    void ignoreRequests(const Json& requests) { consumeRequests(requests); }
    const Friends& friends() const;
    // Whether this device has a social network at all. Without one, the player's social
    // controls (share, send, the requests envelope) answer that the service is not available.
    bool isAvailable() const;

    Promise showSendRequest(const std::string& type, const std::string& message = {});
    Promise showAcceptRequests(bool showIfNone = false);
    // Settles with a shared Friends list (Value::object).
    Promise showSelectFriends();
    Promise showRequests(const Json& requests);
    Promise showShare(const std::string& type, const Json& textParams = nullptr, const std::string& uri = {},
                      const Json& to = nullptr, const Json& ref = nullptr, const std::string& picture = {});

    // The picture shown in a share dialog; set by the game object to its asset manager's
    // texture loading ("fb/<type>").
    std::function<Promise(const std::string& name)> loadTexture;

protected:
    Promise checkIsConnected();
    // The not-available alert for a tapped social control; rejects "cancelled" so that no
    // caller adds an error of its own.
    Promise answerNotAvailable();
    void showIncomingRequests();
    virtual Promise getShareTexture(const std::string& type);
    // Gives back a picture that getShareTexture handed out: the base drops it from the asset
    // manager's cache ("fb/<type>"). Nothing in the shell calls it.
    virtual void giveShareTexture(const std::string& type, std::shared_ptr<platform::Texture> texture);
    std::string t(const std::string& key, const Json& params = nullptr) const;
    std::string configText(const char* key) const;

    MiniGame& m_game;  // owns this

private:
    std::optional<Deferred> m_selectFriendsDeferred;
    VMiniGameFacebookFriendsDialog* m_vselectFriends = nullptr;  // owned by the dialog layer
    std::optional<Deferred> m_selectRequestsDeferred;
    VMiniGameFacebookRequestsDialog* m_vselectRequests = nullptr;
    VMiniGameFacebookShareDialog* m_vshare = nullptr;
    std::uint64_t m_requestConnection = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
