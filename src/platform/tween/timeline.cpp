/*
 * Places child animations at start times on one track and moves them by setting each one's time
 * from the timeline's own pass time. Adding a child marks it as belonging to a timeline, which the
 * manager skips, so render drives it from then on. The length is worked out from the children at
 * each call.
 */
#include "platform/tween/timeline.hpp"

#include <algorithm>
#include <cmath>

#include "platform/tween/tween.hpp"

namespace platform {

Timeline::Timeline(TimelineOptions options) : Animation(0, options.delaySeconds, 0, false, options.paused) {
    onComplete = std::move(options.onComplete);
}

std::shared_ptr<Timeline> Timeline::create(TimelineOptions options) {
    return std::make_shared<Timeline>(std::move(options));
}

void Timeline::add(std::shared_ptr<Animation> child, double atSeconds) {
    if (!child || child.get() == this) return;
    child->m_inTimeline = true;
    child->m_paused = false;
    m_children.push_back({std::move(child), std::max(0.0, atSeconds)});
}

void Timeline::append(std::shared_ptr<Animation> child, double offsetSeconds) {
    // With the end at 3 and an offset of -0.5 the child starts at 2.5.
    add(std::move(child), durationSeconds() + offsetSeconds);
}

void Timeline::addCallback(std::function<void()> call, double atSeconds) {
    add(Tween::delayedCall(0, std::move(call)), atSeconds);
}

double Timeline::durationSeconds() const {
    double end = 0;
    for (const auto& child : m_children) {
        double total = child.animation->totalSeconds();
        // A child without a finite length is left out, so append still has a finite end to build
        // on.
        if (std::isfinite(total)) end = std::max(end, child.startSeconds + total);
    }
    return end;
}

void Timeline::killTweensOf(const TweenTarget& target) {
    for (auto& child : m_children) {
        if (auto* tween = dynamic_cast<Tween*>(child.animation.get()); tween && tween->target() == &target) {
            tween->kill();
        } else if (auto* nested = dynamic_cast<Timeline*>(child.animation.get())) {
            nested->killTweensOf(target);
        }
    }
}

void Timeline::render(double /*progress*/, double passSeconds) {
    // Children may add to this timeline from their callbacks: walk by index, up to the
    // children present now.
    std::size_t count = m_children.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, since a callback that adds a child can reallocate m_children while this one
        // runs.
        auto child = m_children[i];
        double local = passSeconds - child.startSeconds;
        if (local < 0 || child.animation->m_killed) continue;
        child.animation->setTime(local);
        if (isKilled()) return;
    }
}

void Timeline::onRestart() {
    // m_killed is left alone, so a killed child stays skipped after a restart.
    for (auto& child : m_children) {
        child.animation->m_complete = false;
        child.animation->m_started = false;
        child.animation->m_time = 0;
        child.animation->onRestart();
    }
}

}
