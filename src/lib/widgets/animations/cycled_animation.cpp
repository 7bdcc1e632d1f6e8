/*
 * Runs one endless yoyo tween whose handle decides what the controls do: while it is held, playing
 * resumes it, and once stopping has dropped it, playing builds a new one from the current target
 * and settings.
 */
#include "lib/widgets/animations/cycled_animation.hpp"

#include "platform/tween/tween_manager.hpp"

namespace lib {

CycledAnimation::CycledAnimation(platform::TweenManager& tweens, platform::TweenTarget* target,
                                 platform::TweenProperties from, platform::TweenProperties to, double time,
                                 std::optional<platform::Ease> ease)
    : target(target),
      from(std::move(from)),
      to(std::move(to)),
      time(time),
      m_tweens(tweens),
      m_ease(ease.value_or(platform::Ease::SineInOut)) {
    // The start values must be written first, as the tween sets out from the target's current
    // ones.
    stop();
    play();
}

CycledAnimation::~CycledAnimation() {
    // Unlike stop(), this leaves the target's properties where they are.
    if (m_tween) m_tween->kill();
}

void CycledAnimation::stop() {
    if (m_tween) m_tween->kill();
    m_tween.reset();
    if (!target) return;
    for (const auto& [name, value] : from) target->setTweenProperty(name, value);
}

void CycledAnimation::play() {
    if (m_tween) {
        m_tween->resume();
        return;
    }
    if (!target) return;
    m_tween = m_tweens.to(target, time, to, {.ease = m_ease, .repeat = -1, .yoyo = true});
}

void CycledAnimation::pause() {
    if (m_tween) m_tween->pause();
}

bool CycledAnimation::playing() const { return m_tween && !m_tween->isPaused(); }

}
