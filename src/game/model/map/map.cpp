/*
 * Keeps an ordered list of unique element pointers that stays walkable while elements leave it.
 * During update() a removal only nulls its slot and counts a hole, which size() subtracts;
 * closeUp() then compacts the list. Outside a pass removals erase directly.
 */
#include "game/model/map/map.hpp"

#include <algorithm>
#include <cassert>

#include "game/model/map/elements/element.hpp"

namespace game {

void Map::add(Element& element) {
    if (contains(element)) return;
    m_elements.push_back(&element);
}

bool Map::remove(Element& element) {
    auto it = std::find(m_elements.begin(), m_elements.end(), &element);
    if (it == m_elements.end()) return false;
    if (m_updating) {
        *it = nullptr;  // closed up after the pass, so the walk keeps its positions
        ++m_holes;
    } else {
        m_elements.erase(it);
    }
    return true;
}

void Map::removeAll() {
    if (m_updating) {
        for (auto& e : m_elements) {
            if (e) ++m_holes;
            e = nullptr;
        }
    } else {
        m_elements.clear();
        m_holes = 0;
    }
}

void Map::update(double elapsed) {
    assert(!m_updating && "Map::update is not re-entrant");
    m_updating = true;
    // The count is taken before the walk, so elements appended meanwhile wait for the next pass.
    // Indexing is needed because such an append may reallocate the vector.
    const std::size_t count = m_elements.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Element* e = m_elements[i]) e->update(elapsed);
    }
    m_updating = false;
    closeUp();
}

bool Map::contains(const Element& element) const {
    return std::find(m_elements.begin(), m_elements.end(), &element) != m_elements.end();
}

void Map::closeUp() {
    if (m_holes == 0) return;
    std::erase(m_elements, nullptr);
    m_holes = 0;
}

}
