#pragma once
#include <functional>
#include <optional>
#include <string>

#include "lib/widgets/frame_listener.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class TextField;
}

namespace lib {

// A running clock in a text field, counting from a start time towards an end time (down or
// up) on the frames of that field, so it counts only while the field is on the stage (from
// its next arrival). Writes the time into the field on every counted frame; signalUpdate on
// each, signalComplete on reaching the end. Holds the field by handle.
class Timer {
public:
    explicit Timer(platform::TextField& textField, std::optional<std::string> finalText = std::nullopt);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    double ms() const { return m_current; }
    void setTime(double ms, double finalMs = 0);
    void pause() { m_paused = true; }
    void unpause() { m_paused = false; }
    bool paused() const { return m_paused; }
    // current ÷ (final − initial): −1 → 0 counting down to 0, 0 → 1 counting up from 0; 0 for
    // a timer whose two times are equal (never NaN).
    double progress() const;
    void dispose();

    // The text for the current time (finalText at the end, else format, else the clock).
    std::string textFor(double ms) const;

    std::optional<std::string> finalText;
    std::function<std::string(double)> format;
    platform::Signal<> signalUpdate;
    platform::Signal<> signalComplete;

private:
    void tick(double seconds);
    void show();

    platform::DisplayHandle m_field;
    FrameListener m_frames;
    bool m_paused = false;
    double m_current = 0;
    double m_initial = 0;
    double m_final = 0;
    int m_direction = 1;
};

}
