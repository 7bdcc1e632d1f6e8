#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/signals/signal.hpp"
#include "platform/tween/timeline.hpp"
#include "platform/tween/tween.hpp"

namespace platform {

class EventLoop;
namespace detail {
struct AnimationList;
}

// Drives every running tween, delayed call and timeline of the game. It is advanced once per
// frame by the time passed on the loop's clock (attach), or by hand in tests (advance).
// Animations may be added, paused or killed from any callback during an advance: additions
// first move on the next advance, kills take effect at once.
class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Follows `loop`'s frame signal; elapsed time is the clock difference between frames.
    void attach(EventLoop& loop);
    void detach();
    void advance(double seconds);

    std::shared_ptr<Tween> to(TweenTarget* target, double durationSeconds, TweenProperties to,
                              TweenOptions options = {});
    std::shared_ptr<Tween> from(TweenTarget* target, double durationSeconds, TweenProperties from,
                                TweenOptions options = {});
    std::shared_ptr<Tween> fromTo(TweenTarget* target, double durationSeconds, TweenProperties from, TweenProperties to,
                                  TweenOptions options = {});
    std::shared_ptr<Tween> delayedCall(double delaySeconds, std::function<void()> call);
    std::shared_ptr<Timeline> timeline(TimelineOptions options = {});
    // Starts driving an animation made with the factories of Tween or Timeline.
    void add(const std::shared_ptr<Animation>& animation);

    // Kills every tween of `target`, those inside timelines too.
    void killTweensOf(const TweenTarget& target);
    void killAll();
    bool isTweening(const TweenTarget& target) const;
    // Animations currently driven (finished and killed ones leave at the end of an advance).
    std::size_t numAnimations() const;

private:
    void prune();

    std::shared_ptr<detail::AnimationList> m_list;
    bool m_advancing = false;
    ScopedConnection m_frameConnection;
    double m_lastFrameMs = -1;
};

}
