/*
 * Answers which touches concern an object and sends one touch event up the display tree. The
 * queries scan the event's own touch list and hand out pointers into it, so those pointers last
 * only as long as the event does. Bubbling dispatches the same event at each node, with
 * currentTarget naming the node being visited.
 */
#include "platform/display/touch.hpp"

#include "platform/display/display_object_container.hpp"

namespace platform {

Point Touch::movement(const DisplayObject& space) const {
    Point now = location(space);
    Point before = previousLocation(space);
    return {now.x - before.x, now.y - before.y};
}

bool Touch::concerns(const DisplayObject& object) const {
    DisplayObject* t = target.get();
    return t && object.isAncestorOf(t);
}

void TouchEvent::touchesOf(const DisplayObject& object, std::vector<const Touch*>& out,
                           std::optional<TouchPhase> phase) const {
    out.clear();
    for (const auto& touch : m_touches) {
        if ((!phase || touch.phase == *phase) && touch.concerns(object)) out.push_back(&touch);
    }
}

const Touch* TouchEvent::touchOf(const DisplayObject& object, std::optional<TouchPhase> phase) const {
    for (const auto& touch : m_touches) {
        if ((!phase || touch.phase == *phase) && touch.concerns(object)) return &touch;
    }
    return nullptr;
}

void TouchEvent::bubble() {
    if (!m_target) return;
    // The route is fixed as handles before a listener runs, so listeners may reparent or destroy
    // nodes during the walk.
    std::vector<DisplayHandle> chain;
    for (DisplayObject* node = m_target; node; node = node->parent()) chain.push_back(node->handle());
    for (const auto& handle : chain) {
        DisplayObject* node = handle.get();
        if (!node) continue;
        m_currentTarget = node;
        node->signalTouch.dispatch(*this);
        if (m_stopped) break;
    }
    m_currentTarget = nullptr;
}

}
