/*
 * Maps a local time to a position within one pass and hands it to the subclass's render, firing
 * the callbacks around it. Pausing only sets a flag here: setTime itself still renders a paused
 * animation, so whoever drives it must check. Callbacks may kill the animation, which is why the
 * killed flag is tested again after each step.
 */
#include "platform/tween/animation.hpp"

#include <cmath>
#include <limits>

#include "platform/tween/detail/animation_list.hpp"

namespace platform {

Animation::Animation(double durationSeconds, double delaySeconds, int repeat, bool yoyo, bool paused)
    : m_durationSeconds(std::max(0.0, durationSeconds)),
      m_delaySeconds(std::max(0.0, delaySeconds)),
      m_repeat(repeat < 0 ? -1 : repeat),
      m_yoyo(yoyo),
      m_paused(paused) {}

double Animation::totalSeconds() const {
    if (m_repeat < 0) return std::numeric_limits<double>::infinity();
    return m_delaySeconds + durationSeconds() * (m_repeat + 1);
}

bool Animation::isActive() const {
    return m_started && !m_paused && !m_complete && !m_killed && m_time >= m_delaySeconds;
}

void Animation::setTime(double seconds) {
    if (m_killed) return;
    if (!alive()) {
        m_killed = true;
        return;
    }
    m_time = std::max(0.0, seconds);
    // The time is stored even when nothing renders. A complete animation moved back before its end
    // does render again, but onComplete stays silent until a restart.
    if (m_time < m_delaySeconds || (m_complete && m_time >= totalSeconds())) return;

    double duration = durationSeconds();
    double local = m_time - m_delaySeconds;
    bool ended = m_repeat >= 0 && m_time >= totalSeconds();
    double pass = 0;
    double passSeconds = 0;
    // The end is pinned to the last pass: with duration 2 and repeat 1, local time 4 would
    // otherwise floor to pass 2, one too many.
    if (ended) {
        pass = m_repeat;
        passSeconds = duration;
    } else if (duration > 0) {
        pass = std::floor(local / duration);
        passSeconds = local - pass * duration;
    }
    // Duration 2, delay 1, yoyo, time 3.5: local 2.5 is pass 1 at 0.5 s, progress 0.25, which
    // reversed becomes 0.75 and 1.5 s.
    bool backwards = m_yoyo && std::fmod(pass, 2.0) == 1.0;
    double progress = duration > 0 ? passSeconds / duration : 1.0;
    if (backwards) {
        progress = 1 - progress;
        passSeconds = duration - passSeconds;
    }

    if (!m_started) {
        m_started = true;
        if (onStart) onStart();
        if (m_killed) return;
    }
    render(progress, passSeconds);
    if (m_killed) return;
    if (onUpdate) onUpdate();
    if (ended && !m_complete && !m_killed) {
        m_complete = true;
        if (onComplete) {
            auto keepAlive = shared_from_this();  // the callback may drop the last owner
            onComplete();
        }
    }
}

void Animation::resume() {
    m_paused = false;
    if (!m_complete && !m_killed) detail::AnimationList::enlist(*this);
}

void Animation::restart(bool includeDelay) {
    if (m_killed) return;
    m_complete = false;
    m_paused = false;
    m_started = false;
    // Must precede the setTime below, which may render at once and needs the last run's state
    // forgotten.
    onRestart();
    detail::AnimationList::enlist(*this);
    if (includeDelay) {
        m_time = 0;
    } else {
        setTime(m_delaySeconds);
    }
}

void Animation::kill() { m_killed = true; }

}
