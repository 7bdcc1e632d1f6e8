#pragma once
#include <memory>
#include <string>

#include "lib/utils/json.hpp"

namespace lib {

class ExternalAPI;
class Member;

// What the server client needs of the game object: the account record it fills, the merged
// configuration, the services hub, the language list, the error report and the reboot. The
// full game object implements it; tests use a small fake. Not owned by the client: the game
// object makes the client and outlives it.
class MiniGameHost {
public:
    virtual ~MiniGameHost() = default;

    // The player's account; null until the client makes or restores one. The client replaces
    // it when the player changes social account.
    virtual std::unique_ptr<Member>& member() = 0;
    virtual const Json& config() const = 0;
    virtual ExternalAPI& external() = 0;
    // Whether the game offers this two-letter language.
    virtual bool isValidLang(const std::string& code) const = 0;
    // Sends the error report; `reportOnce` false for the non-fatal reports of saved data
    // that looked wrong.
    virtual void reportError(bool reportOnce) = 0;
    // The server answered with another account: build everything anew from the stores.
    virtual void reboot() = 0;
};

}
