/*
 * Keeps a shared list of animations and moves the running ones forward by the time passed between
 * frames. Each advance walks the list, sets new times, which may run callbacks, and then prunes
 * entries that are killed, complete or taken over by a timeline. The m_advancing flag ties this
 * together: while it is set, a nested advance returns at once and the kill methods leave pruning
 * to the running advance. The factory methods build an animation and pass it through add.
 */
#include "platform/tween/tween_manager.hpp"

#include <algorithm>

#include "platform/runtime/event_loop.hpp"
#include "platform/tween/detail/animation_list.hpp"

namespace platform {

TweenManager::TweenManager() : m_list(std::make_shared<detail::AnimationList>()) {}

TweenManager::~TweenManager() {
    // Animations can outlive the manager through other shared pointers, so they must not stay
    // marked as registered.
    for (auto& animation : m_list->items) animation->m_registered = false;
}

void TweenManager::attach(EventLoop& loop) {
    m_lastFrameMs = -1;
    auto id = loop.signalFrame.add([this](double nowMs) {
        // The first frame after attach just sets the reference: frames at 1000 and 1016 ms give 0,
        // then 16 ms, which advances by 0.016 seconds. A clock that stands still or steps back
        // advances nothing.
        double elapsedMs = m_lastFrameMs < 0 ? 0 : nowMs - m_lastFrameMs;
        m_lastFrameMs = nowMs;
        if (elapsedMs > 0) advance(elapsedMs / 1000.0);
    });
    m_frameConnection = ScopedConnection(loop.signalFrame, id);
}

void TweenManager::detach() { m_frameConnection.reset(); }

void TweenManager::advance(double seconds) {
    if (m_advancing) return;  // an advance from a callback would run children twice
    m_advancing = true;
    // The count is taken once, so entries added by callbacks wait for the next advance. Indexes
    // below it stay valid because nothing is pruned during the walk.
    std::size_t count = m_list->items.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto animation = m_list->items[i];  // a copy: callbacks may grow the list
        // A timeline's child can still be listed here until the next prune; moving it would add to
        // the time its timeline sets.
        if (animation->m_killed || animation->m_complete || animation->m_paused || animation->m_inTimeline) {
            continue;
        }
        animation->setTime(animation->m_time + seconds);
    }
    m_advancing = false;
    prune();
}

// Must not run during the walk in advance, as erasing shifts the entries behind. Paused animations
// stay listed, ready to go on.
void TweenManager::prune() {
    auto& items = m_list->items;
    auto gone = [](const std::shared_ptr<Animation>& a) {
        bool leave = a->m_killed || a->m_complete || a->m_inTimeline;
        // Cleared together with the removal, so the flag keeps matching the list.
        if (leave) a->m_registered = false;
        return leave;
    };
    items.erase(std::remove_if(items.begin(), items.end(), gone), items.end());
}

void TweenManager::add(const std::shared_ptr<Animation>& animation) {
    if (!animation) return;
    // Set before enlist, which is handed nothing but the animation.
    animation->m_list = m_list;
    detail::AnimationList::enlist(*animation);
}

std::shared_ptr<Tween> TweenManager::to(TweenTarget* target, double durationSeconds, TweenProperties to,
                                        TweenOptions options) {
    auto tween = Tween::to(target, durationSeconds, std::move(to), std::move(options));
    add(tween);
    return tween;
}

std::shared_ptr<Tween> TweenManager::from(TweenTarget* target, double durationSeconds, TweenProperties from,
                                          TweenOptions options) {
    auto tween = Tween::from(target, durationSeconds, std::move(from), std::move(options));
    add(tween);
    return tween;
}

std::shared_ptr<Tween> TweenManager::fromTo(TweenTarget* target, double durationSeconds, TweenProperties from,
                                            TweenProperties to, TweenOptions options) {
    auto tween = Tween::fromTo(target, durationSeconds, std::move(from), std::move(to), std::move(options));
    add(tween);
    return tween;
}

std::shared_ptr<Tween> TweenManager::delayedCall(double delaySeconds, std::function<void()> call) {
    auto tween = Tween::delayedCall(delaySeconds, std::move(call));
    add(tween);
    return tween;
}

std::shared_ptr<Timeline> TweenManager::timeline(TimelineOptions options) {
    auto timeline = Timeline::create(std::move(options));
    add(timeline);
    return timeline;
}

void TweenManager::killTweensOf(const TweenTarget& target) {
    for (auto& animation : m_list->items) {
        if (auto* tween = dynamic_cast<Tween*>(animation.get()); tween && tween->target() == &target) {
            tween->kill();
        } else if (auto* timeline = dynamic_cast<Timeline*>(animation.get())) {
            timeline->killTweensOf(target);
        }
    }
    // During an advance the killed entries stay in place, skipped by the walk, until its closing
    // prune.
    if (!m_advancing) prune();
}

void TweenManager::killAll() {
    for (auto& animation : m_list->items) animation->kill();
    if (!m_advancing) prune();
}

// Looks at the list's own entries without searching inside timelines; a paused tween counts as
// tweening.
bool TweenManager::isTweening(const TweenTarget& target) const {
    return std::any_of(m_list->items.begin(), m_list->items.end(), [&](const auto& animation) {
        auto* tween = dynamic_cast<Tween*>(animation.get());
        return tween && tween->target() == &target && !tween->isKilled() && !tween->isComplete();
    });
}

std::size_t TweenManager::numAnimations() const {
    return static_cast<std::size_t>(std::count_if(m_list->items.begin(), m_list->items.end(), [](const auto& a) {
        // The same three conditions as in prune, so entries still waiting for removal are not
        // counted.
        return !a->isKilled() && !a->isComplete() && !a->m_inTimeline;
    }));
}

}
