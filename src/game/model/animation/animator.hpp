#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/animation/frame_range.hpp"

namespace game {

// The model side of a character's animation: which named range plays, the queue of plays
// waiting for it to end, the looping range a one-shot interrupted, and the current frame.
// Owned by its element; advanced once per tick by the map controller after every element has
// updated (the 3D view only poses from it), so the run simulates with no GPU.
//
// Queue rules the behaviours rely on:
//   playNow(a)    replaces the current range and clears the queue;
//   playAfter(a)  starts `a` when the current range reaches its end (a loop: the end of a cycle);
//   a one-shot that interrupted a loop, ending with nothing queued, resumes that loop;
//   with nothing left at all, there is no current range (the element's state is none).
class Animator {
public:
    static constexpr double kFramesPerSecond = 60;

    explicit Animator(std::span<const FrameRange> ranges = AnimationRanges::player()) : m_ranges(ranges) {}

    // Stops at frame 0 with no range, no queue and nothing to resume.
    void reset();

    void play(std::string_view anim, bool loop = false);
    void playNow(std::string_view anim, bool loop = false);
    void playAfter(std::string_view anim, bool loop = false);
    // Drops the loop a one-shot interrupted, so it is not resumed.
    void forgetPrevious() { m_previous.clear(); }

    // Moves the frame by `elapsed` game seconds, then checks for the end of the range.
    void advance(double elapsed);

    // The range playing (the element's state); empty when none.
    const std::string& currentAnimation() const { return m_current; }
    // Whole frames played since the range's first frame (the frame itself without a range).
    std::uint32_t currentAnimationFrame() const;
    // 0 to 1 through the current range; 0 without one.
    double currentAnimationProgress() const;
    // The frame on the model's timeline.
    double frame() const { return m_frame; }
    bool isAnimated() const { return m_playing; }
    bool isLooping() const { return m_loop; }
    std::size_t queueLength() const { return m_queue.size(); }
    const std::string& previousAnimation() const { return m_previous; }

    // The view's own speed factor (the runner sets it while running).
    double frameSpeed() const { return m_frameSpeed; }
    void setFrameSpeed(double speed) { m_frameSpeed = speed; }

private:
    struct Play {
        std::string anim;
        bool loop;
    };

    void complete();

    std::span<const FrameRange> m_ranges;
    const FrameRange* m_range = nullptr;  // null when no range or the model lacks the name
    std::string m_current;
    std::string m_previous;
    std::vector<Play> m_queue;
    double m_frame = 0;
    double m_previousFrame = 0;
    double m_frameSpeed = 1;
    bool m_playing = false;
    bool m_loop = false;
};

}
