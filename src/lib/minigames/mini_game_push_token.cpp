/*
 * Registers for push messages and, when a token arrives, posts it to the game server with the
 * device's type and id. Failures are only logged, so the caller learns nothing of the outcome.
 */
#include <memory>

#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"

namespace lib {

void MiniGame::askPushToken() {
    if (!m_external->push) return;
    std::weak_ptr<bool> alive = m_alive;
    m_external->push->registerPush([](const Json&) {})
        .then(
            [this, alive](const Value& token) -> Value {
                // The token may arrive after the game object is gone, and an empty one is not
                // worth sending.
                if (alive.expired() || !token.isString() || token.str().empty()) return Value();
                const DeviceAPI* device = m_external->device.get();
                const auto type = device ? device->type() : std::nullopt;
                const auto id = device ? device->deviceId() : std::nullopt;
                // Checked only now, since the server client may have changed while the token was
                // awaited.
                if (!server || !server->http || !type || !id) {
                    Log::use("MiniGame").info("askPushToken: a token, but no REST client or device to send it for");
                    return Value();
                }
                Json params{{"pushToken", token.str()}, {"device", *type}, {"deviceId", *id}};
                if (auto sent = server->http->request("post", "/pushToken", &params)) sent->silent();
                return Value();
            },
            [](const Value& reason) -> Value {
                Log::use("MiniGame").info("askPushToken: no token", reason);
                return Value();
            });
}

}
