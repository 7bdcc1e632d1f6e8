#include "game/phone_start_up.hpp"

#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_server.hpp"

namespace game {

void phoneStartUp(lib::MiniGame& game, const lib::PhoneLibraries& libraries, const lib::PhoneKeys& keys,
                  const lib::MarketingKeys& marketing) {
    game.requireBootHandler();
    game.setExternal(lib::makePhoneHub(game.sprite, libraries, keys, marketing, game.build));
    if (!keys.restUrl.empty()) {
        // The game server answers the phone; without an address the stand-alone client plays offline.
        game.server = std::make_unique<lib::MiniGameServer>();
        game.config()["restUrl"] = keys.restUrl;
    }
}

}
