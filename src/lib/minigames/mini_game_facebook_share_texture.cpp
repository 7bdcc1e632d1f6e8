/*
 * Lets go of the caller's share picture first, then has the asset manager unload it by its key.
 */
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_assets.hpp"
#include "lib/minigames/mini_game_facebook.hpp"

namespace lib {

void MiniGameFacebook::giveShareTexture(const std::string& type, std::shared_ptr<platform::Texture> texture) {
    texture.reset();
    if (m_game.assets) m_game.assets->unloadTexture("fb/" + type);
}

}
