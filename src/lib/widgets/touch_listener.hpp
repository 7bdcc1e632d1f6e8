#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/display/touch.hpp"

namespace lib {

// Turns the touches on one display object and its descendants into plain callbacks, and
// decides on the way whether a touch is a tap or a drag: a touch whose path (the sum of its
// steps, not the straight distance) grows past dragDistance becomes a drag for good. On the
// end of a touch `up` runs, then `click` when it stayed a tap. `any` runs first on every
// event. Points are in the target's own coordinates. The target may die first: the listener
// only holds a handle to it.
class TouchListener {
public:
    static constexpr const char* TYPE_TAP = "tap";
    static constexpr const char* TYPE_DRAG = "drag";

    explicit TouchListener(platform::DisplayObject* target = nullptr);
    ~TouchListener();
    TouchListener(const TouchListener&) = delete;
    TouchListener& operator=(const TouchListener&) = delete;

    void listen(platform::DisplayObject* target);
    void dispose() { listen(nullptr); }
    platform::DisplayObject* target() const { return m_target.get(); }

    bool isDragging() const { return m_gesture == TYPE_DRAG; }
    // "tap", "drag", or empty between touches.
    const std::string& gestureType() const { return m_gesture; }
    platform::Point startPoint() const { return m_start; }
    platform::Point stopPoint() const { return m_stop; }
    platform::Point movement() const { return m_movement; }
    float distance() const { return m_distance; }
    // The last event, valid only inside a callback.
    const platform::TouchEvent* event() const { return m_event; }
    // The touches of the last event that concern the target, in any phase.
    const std::vector<const platform::Touch*>& touches() const { return m_touches; }

    int dragDistance = 30;
    std::function<void()> click, down, move, up, any;

    // Feeds one event as if it had reached the target (the target's signal calls this).
    void onTouch(platform::TouchEvent& event);

private:
    platform::DisplayHandle m_target;
    platform::SignalConnection m_connection = 0;
    const platform::TouchEvent* m_event = nullptr;
    std::vector<const platform::Touch*> m_touches;
    platform::Point m_start, m_stop, m_movement;
    float m_distance = 0;
    std::string m_gesture;
};

}
