#include "lib/minigames/mini_game_server_local.hpp"

#include "lib/log/log.hpp"
#include "lib/portal/member.hpp"

namespace lib {

namespace {

// Settles once the account record is on the disk, rejecting when it could not be written.
Promise storedNow(MiniGameServerLocal& client) {
    Deferred stored;
    auto done = [stored](const std::string& error) {
        if (error.empty()) {
            stored.resolve(true);
        } else {
            stored.reject(Json{{"message", MiniGameServerLocal::kLocalSaveFailed}});
        }
    };
    if (!client.localSave(done)) {
        return Promise::rejectedWith(Json{{"message", MiniGameServerLocal::kLocalSaveFailed}});
    }
    return stored.promise();
}

}  // namespace

Promise MiniGameServerLocal::connection() {
    member().memberId = 1;
    return storedNow(*this);
}

Promise MiniGameServerLocal::save() {
    // Nothing is sent: the save is the local copy.
    return storedNow(*this);
}

Promise MiniGameServerLocal::httpRequest(const std::string& method, const std::string& uri, Json params,
                                         bool save) {
    (void)method, (void)uri, (void)params, (void)save;
    return Promise::resolvedWith(true);
}

}  // namespace lib
