#pragma once
#include <memory>

#include "game/view/map/v_animated_element.hpp"

namespace game {

// The goal's net, which plays its one range when the runner's shot goes in. A copy of
// the goal model, so the scene owns nothing the cache holds.
class VGoal final : public VAnimatedElement {
public:
    VGoal(ViewContext& context, const platform::scene::SceneNode& goal);
};

}
