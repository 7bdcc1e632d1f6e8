#pragma once
#include <optional>
#include <vector>

#include "platform/display/display_object.hpp"

namespace platform {

// Hover: a pointer over the stage with no button down (the mouse only). Stationary: a finger
// that stays down while another one moves.
enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

// One finger, or the mouse (id 0). The target is the object hit where the touch began; it
// keeps the touch until it ends, wherever the finger goes. A hovering mouse is re-targeted
// on every move.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    Point global;          // stage coordinates
    Point previousGlobal;  // at the previous event of this touch
    DisplayHandle target;  // null once the target is destroyed

    Point location(const DisplayObject& space) const { return space.globalToLocal(global); }
    Point previousLocation(const DisplayObject& space) const { return space.globalToLocal(previousGlobal); }
    // The last step of the touch, in `space`.
    Point movement(const DisplayObject& space) const;
    // The touch's target is `object` or lies below it.
    bool concerns(const DisplayObject& object) const;
};

// What an object's signalTouch hears: every current touch, dispatched to the touched object
// and then to each of its ancestors in turn (currentTarget), unless a listener stops it.
class TouchEvent {
public:
    TouchEvent(std::vector<Touch> touches, DisplayObject* target) : m_touches(std::move(touches)), m_target(target) {}

    const std::vector<Touch>& touches() const { return m_touches; }
    DisplayObject* target() const { return m_target; }
    DisplayObject* currentTarget() const { return m_currentTarget; }

    // Fills `out` (cleared first) with the touches that concern `object`, optionally of
    // one phase; no allocation once `out` has room.
    void touchesOf(const DisplayObject& object, std::vector<const Touch*>& out,
                   std::optional<TouchPhase> phase = std::nullopt) const;
    const Touch* touchOf(const DisplayObject& object, std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject& object) const { return touchOf(object) != nullptr; }

    void stopPropagation() { m_stopped = true; }
    bool isPropagationStopped() const { return m_stopped; }

    // Sends the event to `target` and its ancestors; targets destroyed on the way are skipped.
    void bubble();

private:
    std::vector<Touch> m_touches;
    DisplayObject* m_target;
    DisplayObject* m_currentTarget = nullptr;
    bool m_stopped = false;
};

}
