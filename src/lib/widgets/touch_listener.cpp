/*
 * Follows one touch on a target from begin to end and reports it through callbacks. listen() ties
 * the listener to a single target at a time, and onTouch updates the gesture state before it runs
 * the matching callback, so a callback reads current points and distance.
 */
#include "lib/widgets/touch_listener.hpp"

namespace lib {

TouchListener::TouchListener(platform::DisplayObject* target) {
    m_touches.reserve(4);
    listen(target);
}

TouchListener::~TouchListener() { listen(nullptr); }

void TouchListener::listen(platform::DisplayObject* target) {
    // The old connection goes first, so listening again never leaves two handlers behind.
    if (platform::DisplayObject* old = m_target.get()) old->signalTouch.remove(m_connection);
    m_target = {};
    m_connection = 0;
    if (!target) return;
    m_target = target->handle();
    m_connection = target->signalTouch.add([this](platform::TouchEvent& e) { onTouch(e); });
}

void TouchListener::onTouch(platform::TouchEvent& event) {
    platform::DisplayObject* target = m_target.get();
    if (!target) return;
    m_event = &event;
    event.touchesOf(*target, m_touches);
    platform::DisplayHandle alive = target->handle();
    auto run = [&](const std::function<void()>& callback) {
        if (callback && alive) callback();
    };
    run(any);
    if (m_touches.empty() || !alive) {
        m_event = nullptr;
        return;
    }
    // Only the first touch drives the gesture. It is copied, so it does not depend on m_touches
    // while callbacks run.
    const platform::Touch touch = *m_touches.front();
    switch (touch.phase) {
        case platform::TouchPhase::Began:
            m_gesture = TYPE_TAP;
            m_distance = 0;
            m_start = m_stop = touch.location(*target);
            run(down);
            break;
        case platform::TouchPhase::Moved:
            m_movement = touch.movement(*target);
            m_stop = touch.location(*target);
            m_distance += m_movement.length();
            // With the limit at 30, two steps of 20 there and back make a drag, although the touch
            // ends where it began.
            if (m_gesture == TYPE_TAP && m_distance > static_cast<float>(dragDistance)) m_gesture = TYPE_DRAG;
            run(move);
            break;
        case platform::TouchPhase::Ended: {
            m_stop = touch.location(*target);
            run(up);
            if (m_gesture == TYPE_TAP) run(click);
            // Cleared after click, so that callback can still read the gesture type.
            m_gesture.clear();
            m_distance = 0;
            break;
        }
        default: break;
    }
    m_event = nullptr;
}

}
