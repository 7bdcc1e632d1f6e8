/*
 * Builds a VPlayer whose default meshes are the showcase ones: "3001" and separate eyes replace
 * "3000".
 */
#include "game/view/map/v_player_shop.hpp"

#include "platform/scene/scene_node.hpp"

namespace game {

VPlayerShop::VPlayerShop(ViewContext& context, const platform::scene::SceneNode& model)
    : VPlayer(context, createModel3D(model),
              {"player_body", "3001", "Eye_Left_HD", "Eye_Right_HD", "Ears", "Shadow_Player"}) {}

}
