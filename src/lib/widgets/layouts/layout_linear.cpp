/*
 * Places visible children in a row or a column in two passes: from 0 along the main axis with
 * cross alignment, then a common shift for main-axis alignment. Layout::update() runs between them
 * and may resize the target from the children's edges, so the positions of the first pass must
 * already be set.
 */
#include "lib/widgets/layouts/layout_linear.hpp"

#include <algorithm>

#include "lib/widgets/containers/container.hpp"

namespace lib {

float LayoutLinear::mainSize() const {
    // Reads current positions, so the result follows the last placement, including its main-axis
    // shift.
    for (std::size_t i = getTotalChildren(); i-- > 0;) {
        const platform::DisplayObject* c = getChildAt(i);
        if (!c || !c->visible()) continue;
        return m_vertical ? c->y() + getHeight(*c) : c->x() + getWidth(*c);
    }
    return 0;
}

float LayoutLinear::crossSize() const {
    float size = 0;
    for (std::size_t i = 0; i < getTotalChildren(); ++i) {
        if (const platform::DisplayObject* c = getChildAt(i)) {
            size = std::max(size, m_vertical ? getWidth(*c) : getHeight(*c));
        }
    }
    return size;
}

float LayoutLinear::childrenWidth() const { return m_vertical ? crossSize() : mainSize(); }
float LayoutLinear::childrenHeight() const { return m_vertical ? mainSize() : crossSize(); }

void LayoutLinear::update(bool resize) {
    Container& t = target();
    // When resizing, the target does not have its new cross size yet, so it is taken from the
    // children.
    float crossTotal = resize ? crossSize() : (m_vertical ? t.w() : t.h());
    float cross = static_cast<float>(std::max(0, whole(crossTotal)));
    LayoutAlign crossAlign = layoutAlign(m_vertical ? hAlign : vAlign);
    float position = 0;
    for (std::size_t i = 0; i < getTotalChildren(); ++i) {
        platform::DisplayObject* c = getChildAt(i);
        if (!c || !c->visible()) continue;
        float size = m_vertical ? getWidth(*c) : getHeight(*c);
        float offset = 0;
        if (crossAlign == LayoutAlign::Center) offset = static_cast<float>(halfDown(cross - size));
        // With cross 100 a child of 40 goes to 60; a child of 120 goes to -20 and sticks out at
        // the start.
        if (crossAlign == LayoutAlign::End) offset = cross - size;
        if (m_vertical) {
            c->setPosition(offset, position);
            // Children 20 and 30 tall with gap 5 land at 0 and 25. The position ends at 60, while
            // mainSize() gives 55.
            position = static_cast<float>(whole(position + getHeight(*c) + static_cast<float>(gap)));
        } else {
            c->setPosition(position, offset);
            position = static_cast<float>(whole(position + getWidth(*c) + static_cast<float>(gap)));
        }
    }
    Layout::update(resize);

    LayoutAlign mainAlign = layoutAlign(m_vertical ? vAlign : hAlign);
    // Continuing that column in a target 200 high, free is 145, and end alignment moves the
    // children to 145 and 170. Overflowing children make free negative and shift backwards.
    float free = m_vertical ? t.h() - childrenHeight() : t.w() - childrenWidth();
    float shift = 0;
    if (mainAlign == LayoutAlign::Center) shift = static_cast<float>(halfDown(free));
    if (mainAlign == LayoutAlign::End) shift = static_cast<float>(whole(free));
    if (shift == 0) return;
    for (std::size_t i = 0; i < getTotalChildren(); ++i) {
        platform::DisplayObject* c = getChildAt(i);
        if (!c || !c->visible()) continue;
        if (m_vertical) c->setY(c->y() + shift);
        else c->setX(c->x() + shift);
    }
}

}
