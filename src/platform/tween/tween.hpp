#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/animation.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween_target.hpp"

namespace platform {

// Property name and value, as in {{"alpha", 1.0}, {"y", 40.0}}.
using TweenProperties = std::vector<std::pair<std::string, double>>;

struct TweenOptions {
    Ease ease = Ease::QuadOut;
    double delaySeconds = 0;
    int repeat = 0;  // extra passes; -1 forever
    bool yoyo = false;
    bool paused = false;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

// Moves named properties of one target over time. A "to" tween takes its start values from
// the target when it first renders (after its delay), so a tween made now animates from
// wherever the target is then; invalidate() makes the next run take them again. "from" and
// "fromTo" tweens write their start values at once. A tween without a target and without
// properties is a timer with callbacks (delayed calls, counters reading progress()).
class Tween final : public Animation {
public:
    static std::shared_ptr<Tween> to(TweenTarget* target, double durationSeconds, TweenProperties to,
                                     TweenOptions options = {});
    static std::shared_ptr<Tween> from(TweenTarget* target, double durationSeconds, TweenProperties from,
                                       TweenOptions options = {});
    static std::shared_ptr<Tween> fromTo(TweenTarget* target, double durationSeconds, TweenProperties from,
                                         TweenProperties to, TweenOptions options = {});
    static std::shared_ptr<Tween> delayedCall(double delaySeconds, std::function<void()> call);

    // Not owned; null for a timer.
    TweenTarget* target() const { return m_target; }
    Ease ease() const { return m_ease; }
    // Eased progress of the last render (0 before the first).
    double progress() const { return m_progress; }
    bool animates(std::string_view property) const;
    // The next start takes the start values from the target again ("to" properties only).
    void invalidate();

    struct Channel {
        std::string name;
        double start = 0;
        double end = 0;
        bool fixedStart = false;  // given by from/fromTo rather than read from the target
    };

    // Use the factories; the constructor is public only for make_shared.
    Tween(TweenTarget* target, double durationSeconds, std::vector<Channel> channels, TweenOptions options);

private:
    void render(double progress, double passSeconds) override;
    bool alive() const override;
    void applyAt(double eased);

    TweenTarget* m_target;
    std::weak_ptr<const void> m_targetLife;
    std::vector<Channel> m_channels;
    Ease m_ease;
    bool m_startsTaken = false;
    double m_progress = 0;
};

}
