/*
 * Routes input, focus, frame ticks and rendering through the display tree and an overlay that lies
 * above it. Touch methods update an entry in m_touches, then dispatchTouches() sends a snapshot of
 * all touches to the target and, where given, to the target just left. Touches and focus refer to
 * objects by handle, and each handle is resolved when it is needed, because listeners may change
 * the tree in between. The mouse shares touch id 0 between hovering and pressing.
 */
#include "platform/display/stage.hpp"

#include <algorithm>

#include "platform/display/editable_text.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/painter.hpp"

namespace platform {
namespace {

// Walks parents before children and collects handles rather than calling listeners, so the tree
// cannot change during the walk.
void collectFrameListeners(DisplayObject& object, std::vector<DisplayHandle>& out) {
    if (object.signalEnterFrame.numListeners() > 0) out.push_back(object.handle());
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (std::size_t i = 0; i < container->numChildren(); ++i) {
            collectFrameListeners(*container->childAt(i), out);
        }
    }
}

}

Stage::Stage(float width, float height, std::shared_ptr<FontRegistry> fonts)
    : m_width(width),
      m_height(height),
      m_fonts(fonts ? std::move(fonts) : std::make_shared<FontRegistry>()),
      m_overlay(std::make_unique<DisplayObjectContainer>()) {
    // The overlay is held apart from the stage's children, so hitTest(), advanceTime() and
    // render() each handle it separately.
    adopt(*m_overlay, this);
}

Stage::~Stage() {
    // Tearing the whole tree down tells nobody: listeners may already be gone.
    adopt(*m_overlay, nullptr);
}

void Stage::setSize(float width, float height) {
    // Setting the same size again sends no resize signal.
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    signalResize.dispatch();
}

Touch* Stage::findTouch(int id) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.id == id; });
    return it == m_touches.end() ? nullptr : &*it;
}

// Tests in the reverse of the drawing order: overlay, then children, then the stage itself for
// points within its size. An invisible or untouchable stage takes no hits at all.
DisplayObject* Stage::hitTest(Point localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (DisplayObject* hit = m_overlay->hitTest(localPoint)) return hit;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint)) return hit;
    return Rectangle{0, 0, m_width, m_height}.contains(localPoint) ? this : nullptr;
}

void Stage::touchBegan(int id, Point position) {
    Touch* touch = findTouch(id);
    if (!touch) {
        m_touches.push_back(Touch{id, TouchPhase::Began, position, position, {}});
        touch = &m_touches.back();
    }
    // An entry may exist already, as when a hovering mouse is pressed. Its old target is told only
    // if the press lands on a different object.
    DisplayHandle previousTarget = touch->target;
    touch->phase = TouchPhase::Began;
    touch->previousGlobal = position;
    touch->global = position;
    DisplayObject* hit = hitTest(position);
    touch->target = hit ? hit->handle() : DisplayHandle{};

    // A press anywhere but on the field being edited ends the editing.
    if (EditableText* editing = focus(); editing && !(hit && editing->isAncestorOf(hit))) setFocus(nullptr);

    // Dispatch works on a copy, since a listener that starts or ends a touch could move the
    // entries of m_touches.
    Touch changed = *touch;
    dispatchTouches(changed, previousTarget == changed.target ? DisplayHandle{} : previousTarget);
}

// There is no new hit test here: a drag keeps going to the object that was pressed, even once the
// pointer has left it.
void Stage::touchMoved(int id, Point position) {
    Touch* touch = findTouch(id);
    if (!touch || touch->phase == TouchPhase::Hover || touch->phase == TouchPhase::Ended) return;
    touch->phase = TouchPhase::Moved;
    touch->previousGlobal = touch->global;
    touch->global = position;
    Touch changed = *touch;
    dispatchTouches(changed);
}

void Stage::touchEnded(int id, Point position) {
    Touch* touch = findTouch(id);
    if (!touch || touch->phase == TouchPhase::Hover || touch->phase == TouchPhase::Ended) return;
    touch->phase = TouchPhase::Ended;
    touch->previousGlobal = touch->global;
    touch->global = position;
    Touch changed = *touch;
    dispatchTouches(changed);
    // Ended touches stay in the list until their event has gone out, and are gone by the time the
    // click signal is sent.
    dropEnded();
    signalClick.dispatch(position);
}

void Stage::hover(Point position) {
    Touch* touch = findTouch(0);
    if (touch && touch->phase != TouchPhase::Hover) {
        touchMoved(0, position);  // the mouse is pressed: this is a drag, not a hover
        return;
    }
    if (!touch) {
        m_touches.push_back(Touch{0, TouchPhase::Hover, position, position, {}});
        touch = &m_touches.back();
    }
    // For a new entry both positions are the same, so its first hover shows no movement.
    touch->previousGlobal = touch->global;
    touch->global = position;
    DisplayHandle previousTarget = touch->target;
    DisplayObject* hit = hitTest(position);
    touch->target = hit ? hit->handle() : DisplayHandle{};
    Touch changed = *touch;
    dispatchTouches(changed, previousTarget == changed.target ? DisplayHandle{} : previousTarget);
}

void Stage::pointerLeft() {
    Touch* touch = findTouch(0);
    if (!touch || touch->phase != TouchPhase::Hover) return;
    DisplayHandle previousTarget = touch->target;
    touch->target = {};
    Touch changed = *touch;
    // Erased before dispatch; dispatchTouches() adds the copy back to its snapshot. As the copy
    // has no target, only the object that was left hears of it.
    m_touches.erase(m_touches.begin() + (touch - m_touches.data()));
    dispatchTouches(changed, previousTarget);
}

void Stage::dispatchTouches(const Touch& changed, DisplayHandle leftHoverTarget) {
    // Only the changed touch may read as Began or Moved in this event; other pressed ones become
    // Stationary until they change again.
    for (auto& touch : m_touches) {
        if (touch.id != changed.id && (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved)) {
            touch.phase = TouchPhase::Stationary;
        }
    }
    std::vector<Touch> snapshot = m_touches;
    if (std::none_of(snapshot.begin(), snapshot.end(), [&](const Touch& t) { return t.id == changed.id; })) {
        snapshot.push_back(changed);  // a touch that is already gone (the pointer left)
    }
    if (DisplayObject* target = changed.target.get()) {
        TouchEvent event(snapshot, target);
        event.bubble();
    }
    // Resolved only after the first event has bubbled, so an object that its listeners destroyed
    // is skipped.
    if (DisplayObject* left = leftHoverTarget.get()) {
        TouchEvent event(snapshot, left);
        event.bubble();
    }
}

void Stage::dropEnded() {
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
}

void Stage::mouseWheel(Point position, float delta) { signalMouseWheel.dispatch(WheelEvent{position, delta}); }

EditableText* Stage::focus() const { return dynamic_cast<EditableText*>(m_focus.get()); }

void Stage::setFocus(EditableText* field) {
    EditableText* previous = focus();
    if (previous == field) return;
    // Stored before either callback, so focus() already gives the new answer inside them. The
    // check below skips the new field if the old one's callback moved the focus elsewhere.
    m_focus = field ? field->handle() : DisplayHandle{};
    if (previous) previous->focusChanged(false);
    if (field && focus() == field) field->focusChanged(true);
}

void Stage::textInput(std::string_view utf8) {
    if (EditableText* field = focus()) field->insertText(utf8);
}

void Stage::keyDown(EditKey key) {
    EditableText* field = focus();
    if (!field) return;
    if (key == EditKey::Enter) {
        setFocus(nullptr);  // one-line fields: Enter ends the editing
        return;
    }
    field->editKey(key);
}

void Stage::advanceTime(double seconds) {
    std::vector<DisplayHandle> listeners;
    collectFrameListeners(*this, listeners);
    collectFrameListeners(*m_overlay, listeners);
    // Objects added by a listener wait for the next call, and those destroyed or taken off the
    // stage meanwhile are skipped.
    for (const auto& handle : listeners) {
        DisplayObject* object = handle.get();
        if (object && object->isOnStage()) object->signalEnterFrame.dispatch(seconds);
    }
}

void Stage::render(Painter& painter) {
    painter.begin(m_width, m_height);
    Matrix identity;
    // The children start from an identity matrix, as the stage's space is the space the painter
    // works in. The overlay follows, so it covers them.
    DisplayObjectContainer::render(painter, identity, alpha());
    if (m_overlay->hasVisibleArea()) m_overlay->render(painter, m_overlay->transformationMatrix(), m_overlay->alpha());
}

}
