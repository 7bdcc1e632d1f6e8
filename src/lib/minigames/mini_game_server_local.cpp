#include "lib/minigames/mini_game_server_local.hpp"

#include "lib/log/log.hpp"
#include "lib/portal/member.hpp"

namespace lib {

Promise MiniGameServerLocal::storeAccount(MiniGameServer& client) {
    Deferred stored;
    auto done = [stored](const std::string& error) {
        if (error.empty()) {
            stored.resolve(true);
        } else {
            stored.reject(Json{{"message", kLocalSaveFailed}});
        }
    };
    if (!client.localSave(done)) return Promise::rejectedWith(Json{{"message", kLocalSaveFailed}});
    return stored.promise();
}

Promise MiniGameServerLocal::connection() {
    member().memberId = 1;
    return storeAccount(*this);
}

Promise MiniGameServerLocal::save() {
    // Nothing is sent: the save is the local copy.
    return storeAccount(*this);
}

Promise MiniGameServerLocal::httpRequest(const std::string& method, const std::string& uri, Json params, bool save) {
    (void)method, (void)uri, (void)params, (void)save;
    return Promise::resolvedWith(true);
}

}
