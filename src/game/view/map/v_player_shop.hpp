#pragma once
#include "game/view/map/v_player.hpp"

namespace game {

// The detailed showcase footballer of the menu and the shop.
class VPlayerShop final : public VPlayer {
public:
    VPlayerShop(ViewContext& context, const platform::scene::SceneNode& model);
};

}
