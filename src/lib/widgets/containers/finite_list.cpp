/*
 * Keeps a vertical stack of owned widgets in step with m_items: adding or removing an item changes
 * both, then update lays out the stack before the scroller's own update runs.
 */
#include "lib/widgets/containers/finite_list.hpp"

#include <algorithm>

#include "lib/widgets/layouts/layout_linear.hpp"

namespace lib {

FiniteList::FiniteList(platform::TweenManager& tweens) : Scroller(tweens) {
    content().setLayout(std::make_unique<LayoutVertical>(content(), 10, "left", "top"));
}

Container* FiniteList::addItem(std::unique_ptr<Container> item) {
    if (!item || std::find(m_items.begin(), m_items.end(), item.get()) != m_items.end()) return nullptr;
    // Width is set before the layout runs, since it may change the item's height.
    item->setW(w());
    Container* raw = content().addChild(std::move(item));
    m_items.push_back(raw);
    update();
    return raw;
}

std::unique_ptr<Container> FiniteList::removeItem(Container* item) {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end()) return nullptr;
    m_items.erase(it);
    std::unique_ptr<platform::DisplayObject> removed = content().removeChild(item);
    update();
    // The downcast holds because m_items only receives Containers, through addItem, and `item` was
    // found there.
    return std::unique_ptr<Container>(static_cast<Container*>(removed.release()));
}

void FiniteList::update() {
    if (Layout* l = content().layout()) l->update(true);
    Scroller::update();
}

void FiniteList::setW(float value) {
    for (Container* item : m_items) item->setW(value);
    Scroller::setW(value);
}

}
