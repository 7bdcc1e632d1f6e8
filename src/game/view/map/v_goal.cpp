/*
 * Clones the goal model it is given, puts the whole copy on the obstacle layer and hands it to
 * VAnimatedElement as its node.
 */
#include "game/view/map/v_goal.hpp"

#include "game/c.hpp"
#include "platform/scene/scene_node.hpp"

namespace game {

namespace {
std::unique_ptr<platform::scene::SceneNode> goalCopy(const platform::scene::SceneNode& goal) {
    auto copy = goal.clone();
    copy->setLayerRecursive(int(C::LAYER_OBSTACLES));
    return copy;
}
}

VGoal::VGoal(ViewContext& context, const platform::scene::SceneNode& goal)
    : VAnimatedElement(context, goalCopy(goal)) {}

}
