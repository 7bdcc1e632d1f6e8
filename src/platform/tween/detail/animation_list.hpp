#pragma once
#include <memory>
#include <vector>

#include "platform/tween/animation.hpp"

namespace platform::detail {

// The animations a TweenManager drives. Shared with the animations themselves (weakly), so a
// paused or finished animation that is resumed or restarted finds its way back to the list
// even after the manager dropped it, and does nothing once the manager is gone.
struct AnimationList {
    std::vector<std::shared_ptr<Animation>> items;

    static void enlist(Animation& animation) {
        if (animation.m_registered || animation.m_inTimeline) return;
        auto list = animation.m_list.lock();
        if (!list) return;
        animation.m_registered = true;
        list->items.push_back(animation.shared_from_this());
    }
};

}
