/*
 * Keeps an ordered list of owned children and passes measuring, hit tests and drawing down to
 * them. The order of the list is the drawing order, so hit tests walk it backwards. Joining and
 * leaving the stage is announced to whole subtrees while they are attached: after insertion, and
 * before removal. Listeners may change the tree during these calls, so the code holds handles and
 * looks positions up again afterwards.
 */
#include "platform/display/display_object_container.hpp"

#include <algorithm>
#include <cassert>

#include "platform/display/painter.hpp"

namespace platform {
namespace {

// Lists a parent before its children. Handles are stored because a listener may destroy an object
// whose turn has not come yet.
void collect(DisplayObject& object, std::vector<DisplayHandle>& out) {
    out.push_back(object.handle());
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (std::size_t i = 0; i < container->numChildren(); ++i) collect(*container->childAt(i), out);
    }
}

}

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children go first, while their parent is still a container.
    for (auto& child : m_children) child->m_parent = nullptr;
    // Destroying the children this way sends no signalRemovedFromStage, and each child already
    // sees a null parent in its destructor.
    m_children.clear();
}

void DisplayObjectContainer::broadcastStage(DisplayObject& object, bool added) {
    // Listeners may change the tree: take the list first, then tell those still in place.
    std::vector<DisplayHandle> objects;
    collect(object, objects);
    for (const auto& handle : objects) {
        DisplayObject* target = handle.get();
        // Skips objects that an earlier listener destroyed or took off the stage.
        if (!target || !target->isOnStage()) continue;  // removals are told before detaching
        if (added) target->signalAddedToStage.dispatch();
        else target->signalRemovedFromStage.dispatch();
    }
}

void DisplayObjectContainer::insert(std::unique_ptr<DisplayObject> child, std::size_t index) {
    assert(child && "addChild needs an object");
    assert(!child->m_parent && "the child still has a parent: remove it there first");
    assert(!child->isAncestorOf(this) && "a container cannot hold its own ancestor");
    // Taken before the move below, which leaves child empty.
    DisplayObject& added = *child;
    child->m_parent = this;
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    // Comes last, because the broadcast reaches only objects whose parent chain already leads to
    // the stage.
    if (isOnStage()) broadcastStage(added, true);
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    auto index = childIndex(child);
    if (!index) return nullptr;
    return removeChildAt(*index);
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(std::size_t index) {
    if (index >= m_children.size()) return nullptr;
    // The index may be stale once listeners have run; the handle still identifies the child, or
    // turns null if it was destroyed.
    DisplayHandle leaving = m_children[index]->handle();
    if (isOnStage()) {
        broadcastStage(*m_children[index], false);
        // A listener may have moved things: find the child again.
        auto again = childIndex(leaving.get());
        // A listener has already removed or destroyed the child, so there is nothing left to hand
        // back.
        if (!again) return nullptr;
        index = *again;
    }
    // Listeners ran while the child was still attached; now detach it.
    auto child = std::move(m_children[index]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_parent = nullptr;
    return child;
}

// Goes from the end, so no remaining child has to shift. Each returned pointer is dropped at once,
// which destroys the child.
void DisplayObjectContainer::removeChildren() {
    while (!m_children.empty()) removeChildAt(m_children.size() - 1);
}

DisplayObject* DisplayObjectContainer::childAt(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// Looks at direct children only and returns the first match.
DisplayObject* DisplayObjectContainer::childByName(std::string_view name) const {
    for (const auto& child : m_children) {
        if (child->name() == name) return child.get();
    }
    return nullptr;
}

std::optional<std::size_t> DisplayObjectContainer::childIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) return i;
    }
    return std::nullopt;
}

bool DisplayObjectContainer::setChildIndex(DisplayObject* child, std::size_t index) {
    auto from = childIndex(child);
    if (!from) return false;
    // The index counts places after the child has been taken out: moving A to 2 in A, B, C leaves
    // B, C, then puts A last.
    index = std::min(index, m_children.size() - 1);
    auto owned = std::move(m_children[*from]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(*from));
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    return true;
}

bool DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    auto ia = childIndex(a);
    auto ib = childIndex(b);
    return ia && ib && swapChildrenAt(*ia, *ib);
}

// Reordering sends no stage signals, since both children stay attached.
bool DisplayObjectContainer::swapChildrenAt(std::size_t a, std::size_t b) {
    if (a >= m_children.size() || b >= m_children.size()) return false;
    std::swap(m_children[a], m_children[b]);
    return true;
}

Rectangle DisplayObjectContainer::bounds(const DisplayObject* targetSpace) const {
    Matrix toTarget = transformationMatrixTo(targetSpace);
    std::optional<Rectangle> result;
    for (const auto& child : m_children) {
        Rectangle r = child->bounds(targetSpace);
        // The first child starts the union; starting from an empty rectangle would wrongly pull in
        // the origin.
        result = result ? result->united(r) : r;
    }
    if (!result) {
        Point origin = toTarget.transform({0, 0});
        return {origin.x, origin.y, 0, 0};
    }
    if (m_clipRect) {
        // In a rotated space this is the upright rectangle around the clip, not the clip's exact
        // shape.
        Rectangle clip = toTarget.transformBounds(*m_clipRect);
        Rectangle cut = result->intersection(clip);
        return cut;
    }
    return *result;
}

DisplayObject* DisplayObjectContainer::hitTest(Point localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (m_clipRect && !m_clipRect->contains(localPoint)) return nullptr;
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping into
    // the body.
    for (std::size_t i = m_children.size(); i-- > 0;) {
        DisplayObject& child = *m_children[i];
        auto toChild = child.transformationMatrix().inverted();
        // A child scaled to 0 has no inverse and cannot be hit.
        if (!toChild) continue;
        // The container never returns itself, so a touch between its children falls through to
        // whatever lies behind.
        if (DisplayObject* hit = child.hitTest(toChild->transform(localPoint))) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter, const Matrix& toStage, float alpha) {
    if (m_clipRect) {
        if (!painter.pushClip(toStage.transformBounds(*m_clipRect))) {
            // A push that leaves nothing to draw still has to be popped, or the clips of later
            // objects would be wrong.
            painter.popClip();
            return;  // clipped away entirely
        }
    }
    for (const auto& child : m_children) {
        // Skips the child's whole subtree. The container's own visibility is not tested here; that
        // is up to its caller.
        if (!child->hasVisibleArea()) continue;
        // Maps the child's space to this one, then to the stage. Alphas multiply: 0.5 inside 0.5
        // draws at 0.25.
        child->render(painter, toStage * child->transformationMatrix(), alpha * child->alpha());
    }
    if (m_clipRect) painter.popClip();
}

}
