#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "lib/utils/object_pool.hpp"
#include "lib/utils/value.hpp"
#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/containers/scroller.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

using ItemRendererFactory = std::function<std::unique_ptr<Container>()>;

// The base of the virtualised lists: a sequence of plain items shown in equal cells, where
// only the cells the viewport touches have a renderer. Renderers come from the factory, are
// kept in a pool while free (hidden, still children of the content) and handed from cell to
// cell as the list scrolls. A tap selects the item under it, singly or as a toggle in
// multiple selection, then signalClick. The subclasses add the grid.
//   items set ─ clear renderers ─ content size ─ update ─ updateViewport ─ recycling pass
class InfiniteContainer : public Scroller {
public:
    InfiniteContainer(platform::TweenManager& tweens, ItemRendererFactory itemFactory, unsigned itemWidth,
                      unsigned itemHeight, unsigned itemSpacing = 0);
    ~InfiniteContainer() override;

    // nullopt: no sequence (nothing shown, nothing selectable).
    const std::optional<std::vector<Value>>& items() const { return m_items; }
    void setItems(std::optional<std::vector<Value>> items);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    Value selectedItem() const;
    const std::vector<unsigned>& selectedIndices() const { return m_selectedIndices; }
    void setSelectedIndices(const std::vector<int>& indices);
    std::vector<Value> selectedItems() const;
    bool isSelected(const Value& item) const;

    void updateItems();
    void updateItemAt(int index);
    Container* getItemRenderer(int index) const;
    std::size_t numItemRenderers() const { return m_itemRenderers.size(); }
    // Renderers made by the factory so far (live and free).
    std::size_t rendererCount() const { return m_made; }
    unsigned getItemX(int index) const;
    unsigned getItemY(int index) const;
    virtual float getContentWidth() const { return 100; }
    virtual float getContentHeight() const { return 100; }
    virtual void centerAt(int index) { (void)index; }

    bool multipleSelection = false;
    platform::Signal<> signalChange;
    platform::Signal<> signalClick;

protected:
    struct Renderer {
        Container* view = nullptr;               // owned by the content once it has entered a cell
        IInfiniteContainerItem* item = nullptr;  // the same object, or null when it lacks the contract
        std::unique_ptr<Container> unparented;   // owned here until it first enters a cell
    };

    virtual void selectIndex(int index);
    virtual void onClick();
    std::unique_ptr<Renderer> createItemRenderer();
    void clearItemRenderers();
    // Gives the cell of `index` a renderer (from the pool) if it has none; returns it.
    Renderer& enterCell(std::size_t index);
    void leaveCell(std::size_t index);
    std::size_t itemCount() const { return m_items ? m_items->size() : 0; }

    std::optional<std::vector<Value>> m_items{std::vector<Value>{}};
    ItemRendererFactory m_itemRendererFactory;
    unsigned m_itemRendererWidth;
    unsigned m_itemRendererHeight;
    unsigned m_itemRendererSpacing;
    ObjectPool<Renderer> m_itemRendererPool;
    std::vector<std::unique_ptr<Renderer>> m_itemRenderers;  // one slot per item; null when not live
    int m_selectedIndex = -1;
    std::vector<unsigned> m_selectedIndices;
    std::size_t m_made = 0;
};

}
