/*
 * Stores the new shirt number before calling updateView(), so the view is dressed from it and the
 * caller receives that promise.
 */
#include "game/model/map/elements/player_shop.hpp"

#include "game/model/map/behaviours/behaviour_player_shop.hpp"

namespace game {

PlayerShop::PlayerShop() : Player(AnimationRanges::playerShop()) {
    m_behaviour = std::make_unique<BehaviourPlayerShop>(*this);
}

lib::Promise PlayerShop::setSkin(std::uint32_t skinId) {
    skin = skinId;
    return updateView();
}

}
