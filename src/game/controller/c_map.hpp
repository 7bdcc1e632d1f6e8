#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/model/map/elements/element.hpp"
#include "lib/utils/object_pool.hpp"
#include "platform/signals/signal.hpp"

namespace game {

class ElementView;
class Map;
class MapView;

// The map controller (G.cmap): binds each element to a view chosen by its class, adds and
// removes elements and their views together, recycles elements (with their views) in one pool
// per exact class, and runs the per-frame update. Owns every element it made and every view;
// the level streamer, the run loop and the menu scene borrow elements from it. The registry's
// null form (before a boot) hands out nothing and keeps nothing.
//
//   update(elapsed)
//     ├─ Map::update       every element in list order (behaviours run inside)
//     ├─ G.worldZ          minus the runner's z, 0 without a runner
//     ├─ animators         every character's frame advances; range ends are detected
//     └─ MapView::update   every view placed at its element, z + G.worldZ
class CMap {
public:
    using ViewFactory = std::function<std::unique_ptr<ElementView>(const Element&)>;

    // Empties the view's list, then adds every element already on the map. Without a factory
    // every element gets the null view.
    CMap(Map& map, MapView& view, ViewFactory createView = {});
    virtual ~CMap();
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // A free element of exactly that class (the one given back last), or a new one. It keeps
    // the view it had. Owned by the controller; the caller borrows it.
    // The null form has none to give: null.
    virtual Element* retrieve(ElementClass elementClass);
    template <class T>
    T* retrieve() {
        return static_cast<T*>(retrieve(T::kClass));
    }

    // The element must have been set up. Adding one already on the map sets its view up again
    // without listing it twice.
    virtual void add(Element& element);
    // Only for an element on the map; another (say, removed twice) is refused with a warning.
    virtual void remove(Element& element);
    virtual void update(double elapsed);
    // Everything back to its pool; no runner, world offset 0.
    virtual void reset();
    // Back to the pool of its exact class; an element the controller did not make is only
    // forgotten.
    virtual void recycle(Element& element);

    ElementView* getView(const Element& element) const;
    bool isOnMap(const Element& element) const { return m_table.contains(&element); }
    // Free elements waiting in the pool of that class.
    std::size_t poolSize(ElementClass elementClass) const;
    Map& map() { return m_map; }

protected:
    struct Idle {};
    // The null form's: hears nothing of the map and leaves the view as it is.
    CMap(Map& map, MapView& view, Idle);

private:
    ElementView& viewFor(Element& element);
    lib::ObjectPool<Element>& pool(ElementClass elementClass);

    Map& m_map;
    MapView& m_view;
    ViewFactory m_createView;
    platform::SignalConnection m_leaveConnection = 0;
    // Elements on the map and their views.
    std::unordered_map<const Element*, ElementView*> m_table;
    // Every view ever made, kept with its element for the element's life.
    std::unordered_map<const Element*, std::unique_ptr<ElementView>> m_views;
    // Elements handed out, owned here while borrowed.
    std::unordered_map<const Element*, std::unique_ptr<Element>> m_borrowed;
    // Free elements, one pool per exact class (made on first use).
    std::unordered_map<ElementClass, lib::ObjectPool<Element>> m_pools;
};

}
