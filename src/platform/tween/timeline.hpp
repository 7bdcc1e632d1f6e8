#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/animation.hpp"

namespace platform {

class TweenTarget;

struct TimelineOptions {
    double delaySeconds = 0;
    bool paused = false;
    std::function<void()> onComplete;
};

// Tweens, delayed calls and nested timelines placed at times on one track. The timeline owns
// its children and moves them with its own time; its length is the end of its last child.
// A child added to a timeline is no longer driven by the manager on its own.
class Timeline final : public Animation {
public:
    static std::shared_ptr<Timeline> create(TimelineOptions options = {});

    // Places `child` to start at `atSeconds` on this timeline.
    void add(std::shared_ptr<Animation> child, double atSeconds = 0);
    // Places `child` after the current end, `offsetSeconds` later (negative overlaps).
    void append(std::shared_ptr<Animation> child, double offsetSeconds = 0);
    void addCallback(std::function<void()> call, double atSeconds);

    double durationSeconds() const override;
    std::size_t numChildren() const { return m_children.size(); }
    // Kills every tween of `target` among the children, nested timelines included.
    void killTweensOf(const TweenTarget& target);

    explicit Timeline(TimelineOptions options);

private:
    struct Child {
        std::shared_ptr<Animation> animation;
        double startSeconds;
    };

    void render(double progress, double passSeconds) override;
    void onRestart() override;

    std::vector<Child> m_children;
};

}
