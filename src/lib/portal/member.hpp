#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/meta/meta_descriptor.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/utils/json.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

// The player's account as the REST server knows it: identity, session, social login, premium
// balance, the game's saved data and the queue of actions not yet sent. The server client owns
// the one instance (the game object's `member`), fills it from each reply and stores it in its
// local store; the game profile lives inside `data`.
//
// Stored attributes (ToJSON): c, memberId, pseudo, premium, isPayer, facebookId, actions,
// oldData, data, dataSaveDate, language. The session id, the access token and the friends are
// never stored. Reading a stored record back restores everything but `actions`, which the
// reader's caller puts back itself (it is a list without an element type).
class Member : public RecordOf<Member> {
public:
    static const MetaDescriptor& metaDescriptor();

    // A new account: no identity, empty data, the device's language.
    Member();
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    // For "me" or the account's own social id, a new friend record of the player named "me"
    // (no id for a guest); otherwise the first friend with that id; otherwise null.
    std::shared_ptr<FacebookFriend> getFacebookFriend(const std::string& fbId) const;
    // Whether the account is linked to a social-network identity. A guest's server may send
    // an empty id: that is no id.
    bool hasFacebookId() const { return facebookId && !facebookId->empty(); }

    std::optional<std::string> sid;
    std::optional<std::string> c;
    double memberId = 0;
    std::optional<std::string> pseudo;
    std::uint32_t premium = 0;
    std::uint32_t rights = 0;
    std::optional<std::string> source;
    // Payers are shown only the ad services marked for payers.
    bool isPayer = false;
    std::optional<std::string> facebookId;
    std::optional<std::string> facebookAuth;
    bool facebookVerified = false;
    std::vector<std::shared_ptr<FacebookFriend>> facebookFriends;
    // Queued server actions, plain records, oldest first.
    Json actions = Json::array();
    // The game data as the server last acknowledged it: the base of the next save's delta.
    Json oldData = Json::object();
    Json data = Json::object();
    // Time in ms of the last acknowledged save; NaN before any.
    double dataSaveDate = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::string> language;

    // The balance changed or the account was reloaded from the server.
    platform::Signal<> signalInfoChanged;
};

}
