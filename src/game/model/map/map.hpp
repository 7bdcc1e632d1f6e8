#pragma once
#include <cstddef>
#include <vector>

#include "platform/signals/signal.hpp"

namespace game {

class Element;

// The pitch: the live elements in the order they were added, which is the order of the
// map update and of the collision pass. Holds the elements, does not own them (the map
// controller's pools do). One per boot, held as G.map.
//
// An element may be removed during the update pass (a caught token removes itself): its slot
// is emptied and the list closed up after the pass, so every other element is still updated
// exactly once in that frame. Elements added during the pass are first updated on the next.
class Map {
public:
    Map() = default;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Appends unless already listed.
    void add(Element& element);
    // Takes it out by identity; false when it was not listed.
    bool remove(Element& element);
    void removeAll();
    // Each element's update in list order.
    void update(double elapsed);

    bool contains(const Element& element) const;
    // The live elements; between passes the list holds no gaps.
    const std::vector<Element*>& elements() const { return m_elements; }
    std::size_t size() const { return m_elements.size() - m_holes; }

    // An element asks to leave the map (a caught coin that flew off); the map's controller
    // listens and takes it off, view and pool included.
    platform::Signal<Element&> signalLeave;

private:
    void closeUp();

    std::vector<Element*> m_elements;  // not owned; null slots only during a pass
    std::size_t m_holes = 0;
    bool m_updating = false;
};

}
