/*
 * Moves a frame number through named ranges and reports what happened in each step. start is the
 * single way into a range, whether it was asked for directly or taken from the queue, and advance
 * takes the next queued entry when a range or loop round completes.
 */
#include "platform/scene/frame_range_player.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/timeline.hpp"

namespace platform::scene {

void FrameRangePlayer::addRange(std::string name, const FrameRange& range) {
    FrameRange sane = range;
    // A range from 10 to 5 becomes the single frame 10.
    if (!(sane.last >= sane.first)) sane.last = sane.first;  // also catches NaN
    // Re-adding the playing range keeps the pointer valid: the map node stays put.
    m_ranges[std::move(name)] = sane;
}

const FrameRange* FrameRangePlayer::range(std::string_view name) const {
    auto it = m_ranges.find(std::string(name));
    return it == m_ranges.end() ? nullptr : &it->second;
}

bool FrameRangePlayer::playNow(std::string_view name, bool loop) {
    m_queue.clear();
    start(name, loop);
    return m_current != nullptr;
}

void FrameRangePlayer::playAfter(std::string name, bool loop) {
    if (!m_playing) {
        start(name, loop);
        return;
    }
    m_queue.push_back({std::move(name), loop});
}

void FrameRangePlayer::stop() {
    m_queue.clear();
    m_current = nullptr;
    m_currentName.clear();
    m_frame = 0;
    m_loop = false;
    m_playing = false;
}

void FrameRangePlayer::start(std::string_view name, bool loop) {
    m_current = range(name);
    m_currentName = m_current ? std::string(name) : std::string();
    m_loop = loop;
    m_playing = m_current != nullptr;
    if (m_current) m_frame = m_current->first;
}

FrameRangePlayer::Step FrameRangePlayer::advance(double gameSeconds, double speed) {
    Step step;
    if (!m_current || !m_playing) return step;
    double delta = gameSeconds * Timeline::kFramesPerSecond * m_current->speed * speed;
    // Zero, negative and non-finite steps change nothing, so ranges never run backwards.
    if (!(delta > 0) || !std::isfinite(delta)) return step;
    m_frame += delta;
    const double first = m_current->first, last = m_current->last, length = last - first;
    // Reaching last exactly already completes the range.
    if (m_frame < last) return step;

    if (!m_loop) {
        m_frame = last;
        m_playing = false;
        step.completions = 1;
        step.ended = true;
    } else if (length <= 0) {
        m_frame = first;  // a one-frame loop completes on every step that moves it
        step.completions = 1;
    } else {
        // With a range from 10 to 20 and m_frame at 47, rounds is 3 and the frame wraps to 17. The
        // cap keeps the conversion to 32 bits in range.
        double rounds = std::floor((m_frame - first) / length);
        m_frame = first + std::fmod(m_frame - first, length);
        step.completions = std::uint32_t(std::min(rounds, 1e9));
    }
    // Only completed steps get here, so a loop with something queued gives way at the end of its
    // round. Time left over is dropped, and at most one entry starts per step.
    if (!m_queue.empty()) {
        auto next = std::move(m_queue.front());
        m_queue.pop_front();
        start(next.name, next.loop);
        step.startedQueued = true;
    }
    return step;
}

double FrameRangePlayer::progress() const {
    if (!m_current) return 0;
    double length = m_current->last - m_current->first;
    return length > 0 ? (m_frame - m_current->first) / length : 0;
}

}
