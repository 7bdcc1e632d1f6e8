#include "lib/minigames/mini_game_server_local.hpp"

#include "lib/log/log.hpp"
#include "lib/portal/member.hpp"

namespace lib {

Promise MiniGameServerLocal::connection() {
    member().memberId = 1;
    if (!localSave()) return Promise::rejectedWith(Json{{"message", kLocalSaveFailed}});
    return Promise::resolvedWith(true);
}

Promise MiniGameServerLocal::save() {
    if (!localSave()) return Promise::rejectedWith(Json{{"message", kLocalSaveFailed}});
    return httpRequest("post", "/save");
}

Promise MiniGameServerLocal::httpRequest(const std::string& method, const std::string& uri, Json params,
                                         bool save) {
    (void)method, (void)uri, (void)params, (void)save;
    return Promise::resolvedWith(true);
}

}  // namespace lib
