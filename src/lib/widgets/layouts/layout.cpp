/*
 * Supplies the child list that layouts walk and the measures they use, and places nothing itself.
 * The list is chosen again on each call by autoChildren, so children given to add() are ignored
 * while it is on.
 */
#include "lib/widgets/layouts/layout.hpp"

#include <algorithm>

#include "lib/widgets/containers/container.hpp"

namespace lib {

void Layout::add(platform::DisplayObject* child) { m_children.push_back(child); }

void Layout::remove(platform::DisplayObject* child) {
    // Only the first match goes: a child added twice stays listed once.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
}

std::size_t Layout::getTotalChildren() const { return autoChildren ? m_target.numChildren() : m_children.size(); }

platform::DisplayObject* Layout::getChildAt(std::size_t index) const {
    if (autoChildren) return m_target.childAt(index);
    return index < m_children.size() ? m_children[index] : nullptr;
}

void Layout::update(bool resize) {
    if (!resize) return;
    // The height is asked for after setW(), so any change the new width makes to the children is
    // counted.
    m_target.setW(childrenWidth());
    m_target.setH(childrenHeight());
}

float Layout::getWidth(const platform::DisplayObject& o) {
    if (auto* c = dynamic_cast<const Container*>(&o)) return c->w();
    return o.width();
}

float Layout::getHeight(const platform::DisplayObject& o) {
    if (auto* c = dynamic_cast<const Container*>(&o)) return c->h();
    return o.height();
}

LayoutAlign layoutAlign(std::string_view text) {
    if (text == "center") return LayoutAlign::Center;
    if (text == "right" || text == "bottom") return LayoutAlign::End;
    return LayoutAlign::Start;
}

}
