#pragma once
#include <memory>
#include <optional>

#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"

namespace platform {
class TweenManager;
}

namespace lib {

// An endless back-and-forth tween of some properties of one target between two sets of
// values, one pass taking `time` seconds (sine ease-in-out unless told). It runs from
// construction; stop() puts the `from` values back and play() starts again from the current
// values. The target must outlive the animation or have its tweens end with it (tweens watch
// their target's life); the manager must outlive the animation.
class CycledAnimation {
public:
    CycledAnimation(platform::TweenManager& tweens, platform::TweenTarget* target, platform::TweenProperties from,
                    platform::TweenProperties to, double time = 1, std::optional<platform::Ease> ease = std::nullopt);
    virtual ~CycledAnimation();
    CycledAnimation(const CycledAnimation&) = delete;
    CycledAnimation& operator=(const CycledAnimation&) = delete;

    void stop();
    void play();
    void pause();
    bool playing() const;
    const std::shared_ptr<platform::Tween>& tween() const { return m_tween; }

    platform::TweenTarget* target;
    platform::TweenProperties from;
    platform::TweenProperties to;
    double time;

private:
    platform::TweenManager& m_tweens;
    platform::Ease m_ease;
    std::shared_ptr<platform::Tween> m_tween;
};

// A pulsing scale: both scale factors between a minimum and a maximum.
class CycledAnimationScale final : public CycledAnimation {
public:
    CycledAnimationScale(platform::TweenManager& tweens, platform::TweenTarget* target, double minScale,
                         double maxScale, double time, std::optional<platform::Ease> ease = std::nullopt)
        : CycledAnimation(tweens, target, {{"scaleX", minScale}, {"scaleY", minScale}},
                          {{"scaleX", maxScale}, {"scaleY", maxScale}}, time, ease) {}
};

}
