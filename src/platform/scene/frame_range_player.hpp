#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::scene {

// A named stretch of a model's timeline, with its own playing speed.
struct FrameRange {
    double first = 0;
    double last = 0;
    double speed = 1;
};

// Plays named frame ranges by game time: 60 frames a game second times the range's speed
// times the speed handed to advance() (the character's and the scene's factors). No GPU and
// no clock of its own: the owner advances it in its tick and poses the model at frame().
//   looping: frames run from first up to last, then wrap to first (each wrap is a completion)
//   once:    frames run to last and stay there (one completion, then not playing)
// A queued range starts when the current one completes, at its first frame.
class FrameRangePlayer {
public:
    void addRange(std::string name, const FrameRange& range);
    const FrameRange* range(std::string_view name) const;

    // Empties the queue and starts `name` at its first frame. An unknown name leaves nothing
    // playing (the frame stays) and answers false.
    bool playNow(std::string_view name, bool loop = false);
    // Starts `name` when the current range completes; at once when nothing is playing.
    void playAfter(std::string name, bool loop = false);
    // Back to frame 0 with no range and an empty queue.
    void stop();

    struct Step {
        std::uint32_t completions = 0;  // ranges (or loop rounds) that came to their end
        bool ended = false;             // a play-once range reached its last frame
        bool startedQueued = false;     // the queue's first entry took over
    };
    Step advance(double gameSeconds, double speed = 1.0);

    double frame() const { return m_frame; }
    bool hasRange() const { return m_current != nullptr; }
    const std::string& currentName() const { return m_currentName; }
    bool looping() const { return m_loop; }
    bool playing() const { return m_playing; }
    // (frame - first) / (last - first) of the current range; 0 without one.
    double progress() const;
    std::size_t queued() const { return m_queue.size(); }

private:
    struct Queued {
        std::string name;
        bool loop;
    };
    void start(std::string_view name, bool loop);

    std::unordered_map<std::string, FrameRange> m_ranges;
    const FrameRange* m_current = nullptr;  // points into m_ranges
    std::string m_currentName;
    std::deque<Queued> m_queue;
    double m_frame = 0;
    bool m_loop = false;
    bool m_playing = false;
};

}
