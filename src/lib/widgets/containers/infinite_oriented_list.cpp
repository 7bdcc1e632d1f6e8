/*
 * Narrows the tiled grid to a single column or row by fixing the column count, so the grid's range
 * and position arithmetic serves both. A new size along the cross axis goes to the items and the
 * content first, and the base class then redoes the layout with it.
 */
#include "lib/widgets/containers/infinite_oriented_list.hpp"

namespace lib {

InfiniteOrientedList::InfiniteOrientedList(platform::TweenManager& tweens, ItemRendererFactory itemFactory,
                                           unsigned itemWidth, unsigned itemHeight, unsigned itemSpacing, bool vertical)
    : InfiniteTiledList(tweens, std::move(itemFactory), itemWidth, itemHeight, itemSpacing), m_vertical(vertical) {}

// In a row the column count equals the item count, so rows() gives 1, or 0 for an empty list.
unsigned InfiniteOrientedList::columns() const { return m_vertical ? 1u : static_cast<unsigned>(itemCount()); }

float InfiniteOrientedList::wheelStep() const {
    if (!m_vertical || m_itemRendererHeight == 0) return Scroller::wheelStep();
    return static_cast<float>(m_itemRendererHeight + m_itemRendererSpacing);
}

void InfiniteOrientedList::setVertical(bool vertical) {
    if (vertical == m_vertical) return;
    m_vertical = vertical;
    update();
}

void InfiniteOrientedList::centerAt(int index) {
    if (!m_items || index < 0 || index >= static_cast<int>(itemCount())) return;
    if (m_vertical) {
        // An item at y 400 and 40 high in a list 300 high gives -400 + 130 = -270. scrollTo() then
        // clamps this, so items near either end stay off centre.
        scrollTo(0, -static_cast<float>(getItemY(index)) +
                        static_cast<float>(halfDown(h() - static_cast<float>(m_itemRendererHeight))));
    } else {
        scrollTo(-static_cast<float>(getItemX(index)) +
                     static_cast<float>(halfDown(w() - static_cast<float>(m_itemRendererWidth))),
                 0);
    }
}

void InfiniteOrientedList::setW(float value) {
    if (m_vertical) {
        // Set before the base call, whose update() reads it. A negative float has no defined
        // conversion to unsigned, hence the 0.
        m_itemRendererWidth = value > 0 ? static_cast<unsigned>(value) : 0;
        content().setW(value);
        for (auto& slot : m_itemRenderers) {
            if (slot) slot->view->setW(value);
        }
    }
    InfiniteTiledList::setW(value);
}

void InfiniteOrientedList::setH(float value) {
    if (!m_vertical) {
        m_itemRendererHeight = value > 0 ? static_cast<unsigned>(value) : 0;
        content().setH(value);
        for (auto& slot : m_itemRenderers) {
            if (slot) slot->view->setH(value);
        }
    }
    InfiniteTiledList::setH(value);
}

}
