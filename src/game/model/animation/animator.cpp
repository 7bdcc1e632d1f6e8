#include "game/model/animation/animator.hpp"

#include <cmath>

namespace game {

void Animator::reset() {
    m_range = nullptr;
    m_current.clear();
    m_previous.clear();
    m_queue.clear();
    m_frame = 0;
    m_previousFrame = 0;
    m_playing = false;
    m_loop = false;
}

void Animator::play(std::string_view anim, bool loop) {
    // A one-shot over a loop remembers the loop, to resume it when the one-shot ends.
    if (m_playing && m_loop && !loop) m_previous = m_current;
    m_range = AnimationRanges::find(m_ranges, anim);
    if (m_range) {
        m_frame = m_range->first;
        m_playing = true;
        m_loop = loop;
    } else {
        // A name the model lacks starts nothing, but still becomes the state.
        m_playing = false;
        m_loop = false;
    }
    m_current.assign(anim);
    m_previousFrame = m_frame;
}

void Animator::playNow(std::string_view anim, bool loop) {
    m_queue.clear();
    play(anim, loop);
}

void Animator::playAfter(std::string_view anim, bool loop) { m_queue.push_back({std::string(anim), loop}); }

void Animator::advance(double elapsed) {
    if (m_playing && m_range) {
        m_frame += elapsed * kFramesPerSecond * m_range->speed * m_frameSpeed;
        const double length = m_range->last - m_range->first;
        if (m_frame >= m_range->last) {
            if (m_loop && length > 0) {
                m_frame = m_range->first + std::fmod(m_frame - m_range->first, length);
            } else {
                m_frame = m_range->last;
                m_playing = m_loop;  // a one-shot stops on its last frame
            }
        }
    }
    if (!m_range) return;
    // A range ends one frame before its last, or when a loop wrapped past its start.
    if (m_frame >= m_range->last - 1 || m_frame < m_previousFrame) {
        complete();
    } else {
        m_previousFrame = m_frame;
    }
}

void Animator::complete() {
    if (!m_queue.empty()) {
        Play next = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        play(next.anim, next.loop);
    } else if (m_loop && m_playing) {
        m_previousFrame = 0;
    } else if (!m_previous.empty()) {
        std::string resume = std::move(m_previous);
        m_previous.clear();
        play(resume, true);
    } else {
        m_range = nullptr;
        m_current.clear();
    }
}

std::uint32_t Animator::currentAnimationFrame() const {
    double f = m_range ? m_frame - m_range->first : m_frame;
    return f > 0 ? static_cast<std::uint32_t>(f) : 0;
}

double Animator::currentAnimationProgress() const {
    if (!m_range) return 0;
    const double length = m_range->last - m_range->first;
    return length > 0 ? (m_frame - m_range->first) / length : 0;
}

}
