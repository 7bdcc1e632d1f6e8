/*
 * Switches between waiting for an arrival and being on the stage with frame and departure
 * connections; a connection of 0 means none is held. onAdded() and onRemoved() swap the
 * connections, and disconnect() drops those that remain. The callbacks capture this, so they must
 * be removed before the listener goes, which the destructor does through listen(nullptr).
 */
#include "lib/widgets/frame_listener.hpp"

namespace lib {

void FrameListener::disconnect() {
    if (platform::DisplayObject* t = m_target.get()) {
        if (m_added) t->signalAddedToStage.remove(m_added);
        if (m_removed) t->signalRemovedFromStage.remove(m_removed);
        if (m_frame) t->signalEnterFrame.remove(m_frame);
    }
    m_added = m_removed = m_frame = 0;
}

void FrameListener::listen(platform::DisplayObject* target) {
    disconnect();
    m_target = {};
    m_onStage = false;
    if (!target) return;
    m_target = target->handle();
    m_added = target->signalAddedToStage.add([this] { onAdded(); });
    // Already on the stage: no frames until it comes back, but its departure is still told.
    if (target->isOnStage()) m_removed = target->signalRemovedFromStage.add([this] { onRemoved(); });
}

void FrameListener::onAdded() {
    platform::DisplayObject* t = m_target.get();
    if (!t) return;
    t->signalAddedToStage.remove(m_added);
    m_added = 0;
    m_onStage = true;
    // A departure connection still held is dropped first, so that one departure calls onRemoved()
    // once.
    if (m_removed) t->signalRemovedFromStage.remove(m_removed);
    m_removed = t->signalRemovedFromStage.add([this] { onRemoved(); });
    m_frame = t->signalEnterFrame.add([this](double seconds) {
        m_elapsed = seconds;
        if (frame) frame(seconds);
    });
    if (added) added();
}

void FrameListener::onRemoved() {
    platform::DisplayObject* t = m_target.get();
    if (!t) return;
    t->signalRemovedFromStage.remove(m_removed);
    if (m_frame) t->signalEnterFrame.remove(m_frame);
    m_removed = m_frame = 0;
    m_onStage = false;
    // m_added is still set if the target was on the stage when listen() was called; a second
    // connection would run onAdded() twice per arrival.
    if (!m_added) m_added = t->signalAddedToStage.add([this] { onAdded(); });
    if (removed) removed();
}

}
