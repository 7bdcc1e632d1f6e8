/*
 * Shows a list of values through reusable renderers. Each item has a slot in m_itemRenderers;
 * enterCell fills it from a pool and leaveCell gives the renderer back. Selection is held as
 * indices into m_items, one current index plus a list for multiple selection, and a change
 * refreshes the filled cells through setData before signalChange goes out. setItems has to come
 * first, because it sizes the slots and enterCell reads m_items unchecked.
 */
#include "lib/widgets/containers/infinite_container.hpp"

#include <algorithm>

#include "lib/log/log.hpp"

namespace lib {

InfiniteContainer::InfiniteContainer(platform::TweenManager& tweens, ItemRendererFactory itemFactory,
                                     unsigned itemWidth, unsigned itemHeight, unsigned itemSpacing)
    : Scroller(tweens),
      m_itemRendererFactory(std::move(itemFactory)),
      m_itemRendererWidth(itemWidth),
      m_itemRendererHeight(itemHeight),
      m_itemRendererSpacing(itemSpacing),
      m_itemRendererPool([this] { return createItemRenderer(); }) {
    // Only logged: createItemRenderer falls back to a plain InfiniteContainerItem.
    if (!m_itemRendererFactory) Log::use("InfiniteContainer").error("itemFactory must be Function or Class");
    m_touchListener.click = [this] { onClick(); };
}

InfiniteContainer::~InfiniteContainer() = default;

std::unique_ptr<InfiniteContainer::Renderer> InfiniteContainer::createItemRenderer() {
    auto renderer = std::make_unique<Renderer>();
    renderer->unparented = m_itemRendererFactory ? m_itemRendererFactory() : nullptr;
    if (!renderer->unparented) renderer->unparented = std::make_unique<InfiniteContainerItem>();
    // This bare pointer stays valid when enterCell moves `unparented` into the content, since
    // ownership moves but the object does not.
    renderer->view = renderer->unparented.get();
    // Null for a view without the interface; such a cell is still sized and shown but receives no
    // data.
    renderer->item = dynamic_cast<IInfiniteContainerItem*>(renderer->view);
    if (!renderer->item) Log::use("InfiniteContainer").warn("createItemRenderer: the renderer has no setData");
    ++m_made;
    return renderer;
}

void InfiniteContainer::leaveCell(std::size_t index) {
    auto& slot = m_itemRenderers[index];
    if (!slot) return;
    // Hidden, not removed: the view stays a child of the content while its renderer waits in the
    // pool.
    slot->view->setVisible(false);
    m_itemRendererPool.giveObject(std::move(slot));
}

InfiniteContainer::Renderer& InfiniteContainer::enterCell(std::size_t index) {
    auto& slot = m_itemRenderers[index];
    if (slot) return *slot;
    slot = m_itemRendererPool.getObject();
    // True only on a renderer's first use; a reused one is already a child.
    if (slot->unparented) content().addChild(std::move(slot->unparented));
    if (slot->item) {
        // Set before the data, so the item already knows its list when setData runs.
        slot->item->setList(this);
        slot->item->setData((*m_items)[index]);
    }
    slot->view->resize(static_cast<float>(m_itemRendererWidth), static_cast<float>(m_itemRendererHeight));
    slot->view->setVisible(true);
    return *slot;
}

void InfiniteContainer::clearItemRenderers() {
    for (std::size_t i = 0; i < m_itemRenderers.size(); ++i) leaveCell(i);
}

void InfiniteContainer::setItems(std::optional<std::vector<Value>> items) {
    // Must precede m_itemRenderers.clear(), which would otherwise destroy renderers whose views
    // are still children of the content.
    clearItemRenderers();
    m_items = std::move(items);
    m_selectedIndex = -1;
    m_selectedIndices.clear();
    m_itemRenderers.clear();
    if (!m_items) return;
    m_itemRenderers.resize(m_items->size());
    content().setW(getContentWidth());
    content().setH(getContentHeight());
    content().setPosition(0, 0);
    update();
}

void InfiniteContainer::setSelectedIndex(int index) {
    // With 3 items, index 3 becomes −1, meaning no selection.
    if (index < 0 || index >= static_cast<int>(itemCount())) index = -1;
    if (index == m_selectedIndex) return;
    int previous = m_selectedIndex;
    // Changed before the cells refresh, so a renderer that asks the list during setData sees the
    // new selection. updateItemAt ignores a −1.
    m_selectedIndex = index;
    updateItemAt(previous);
    updateItemAt(index);
    signalChange.dispatch();
}

Value InfiniteContainer::selectedItem() const {
    if (m_selectedIndex < 0 || !m_items) return Value(nullptr);
    return (*m_items)[static_cast<std::size_t>(m_selectedIndex)];
}

void InfiniteContainer::setSelectedIndices(const std::vector<int>& indices) {
    m_selectedIndices.clear();
    m_selectedIndex = -1;
    for (int i : indices) {
        if (i < 0 || i >= static_cast<int>(itemCount())) continue;
        m_selectedIndices.push_back(static_cast<unsigned>(i));
        // The last valid index becomes the current one: {4, 9, 2} with 5 items keeps {4, 2} and
        // selects 2.
        m_selectedIndex = i;
    }
    updateItems();
    signalChange.dispatch();
}

std::vector<Value> InfiniteContainer::selectedItems() const {
    std::vector<Value> out;
    for (unsigned i : m_selectedIndices) out.push_back((*m_items)[i]);
    return out;
}

bool InfiniteContainer::isSelected(const Value& item) const {
    // Values are compared, not positions, so equal items get the same answer; in multiple mode it
    // is that of the first match.
    if (!multipleSelection) return selectedItem() == item;
    if (!m_items) return false;
    auto it = std::find(m_items->begin(), m_items->end(), item);
    if (it == m_items->end()) return false;
    auto index = static_cast<unsigned>(it - m_items->begin());
    return std::find(m_selectedIndices.begin(), m_selectedIndices.end(), index) != m_selectedIndices.end();
}

void InfiniteContainer::updateItems() {
    for (std::size_t i = 0; i < m_itemRenderers.size(); ++i) updateItemAt(static_cast<int>(i));
}

void InfiniteContainer::updateItemAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_itemRenderers.size())) return;
    auto& slot = m_itemRenderers[static_cast<std::size_t>(index)];
    // Empty cells are skipped, as enterCell gives them current data later.
    if (slot && slot->item) slot->item->setData((*m_items)[static_cast<std::size_t>(index)]);
}

Container* InfiniteContainer::getItemRenderer(int index) const {
    if (index < 0 || index >= static_cast<int>(m_itemRenderers.size())) return nullptr;
    const auto& slot = m_itemRenderers[static_cast<std::size_t>(index)];
    return slot ? slot->view : nullptr;
}

unsigned InfiniteContainer::getItemX(int index) const {
    // Negative indices count as 0. With width 100 and spacing 10, index 3 starts at 330.
    return static_cast<unsigned>(std::max(0, index)) * (m_itemRendererWidth + m_itemRendererSpacing);
}

unsigned InfiniteContainer::getItemY(int index) const {
    return static_cast<unsigned>(std::max(0, index)) * (m_itemRendererHeight + m_itemRendererSpacing);
}

void InfiniteContainer::selectIndex(int index) {
    if (!multipleSelection) {
        setSelectedIndex(index);
        return;
    }
    if (index < 0) {
        setSelectedIndex(-1);
        return;
    }
    auto it = std::find(m_selectedIndices.begin(), m_selectedIndices.end(), static_cast<unsigned>(index));
    if (it == m_selectedIndices.end()) {
        m_selectedIndices.push_back(static_cast<unsigned>(index));
        setSelectedIndex(index);
        return;
    }
    // Deselecting always refreshes the toggled cell and tells listeners, whichever index was
    // the selected one (that one loses the mark too).
    m_selectedIndices.erase(it);
    int previous = m_selectedIndex;
    m_selectedIndex = -1;
    // Avoids refreshing the toggled cell twice. With {2, 5} selected and 5 current, toggling 2
    // leaves {5} and no current index, and refreshes cells 5 and 2.
    if (previous != index) updateItemAt(previous);
    updateItemAt(index);
    signalChange.dispatch();
}

void InfiniteContainer::onClick() { signalClick.dispatch(); }

}
