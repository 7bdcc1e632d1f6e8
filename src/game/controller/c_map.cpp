/*
 * Moves elements between three places: a free pool, the borrowed table that owns them while they
 * are out, and the map itself. retrieve() takes one out of its pool, the borrower sets it up,
 * add() lists it with its view, and remove() or reset() sends it back through recycle(). Views are
 * never pooled apart: each stays tied to its element's address, so a reused element finds its old
 * view again. m_table alone decides whether an element counts as being on the map.
 */
#include "game/controller/c_map.hpp"

#include "game/g.hpp"
#include "game/model/animation/animator.hpp"
#include "game/model/map/elements/bonus.hpp"
#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/element_view.hpp"
#include "game/model/map/elements/goal.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/map/elements/player_shop.hpp"
#include "game/model/map/elements/referee.hpp"
#include "game/model/map/elements/streaker.hpp"
#include "game/model/map/elements/stretcher.hpp"
#include "game/model/map/map.hpp"
#include "game/registry_snapshot.hpp"
#include "lib/log/log.hpp"

namespace game {

namespace {

// Backs the pools, which are keyed by exact class; a class without a case of its own yields a
// plain Element.
std::unique_ptr<Element> make(ElementClass c) {
    switch (c) {
        case ElementClass::Coin: return std::make_unique<Coin>();
        case ElementClass::Bonus: return std::make_unique<Bonus>();
        case ElementClass::Obstacle: return std::make_unique<Obstacle>();
        case ElementClass::Goal: return std::make_unique<Goal>();
        case ElementClass::Player: return std::make_unique<Player>();
        case ElementClass::Defender: return std::make_unique<Defender>();
        case ElementClass::Referee: return std::make_unique<Referee>();
        case ElementClass::Streaker: return std::make_unique<Streaker>();
        case ElementClass::Stretcher: return std::make_unique<Stretcher>();
        case ElementClass::PlayerShop: return std::make_unique<PlayerShop>();
        case ElementClass::MainPlayer: return std::make_unique<MainPlayer>();
        case ElementClass::Element: break;
    }
    return std::make_unique<Element>();
}

lib::Logger& log() { return lib::Log::use("CMap"); }

}

CMap::CMap(Map& map, MapView& view, ViewFactory createView)
    : m_map(map), m_view(view), m_createView(std::move(createView)) {
    m_leaveConnection = m_map.signalLeave.add([this](Element& e) { remove(e); });
    m_view.removeAll();
    // A copy, because add() calls back into the map while this loop runs.
    std::vector<Element*> already = m_map.elements();
    for (Element* e : already) add(*e);
}

CMap::CMap(Map& map, MapView& view, Idle) : m_map(map), m_view(view) {}

CMap::~CMap() {
    // Disconnected first, since the handler captures this controller.
    m_map.signalLeave.remove(m_leaveConnection);
    // The registry must not keep pointing at elements that are about to go.
    if (G::cmap == this) G::cmap = RegistrySnapshot::initial().cmap;
    if (m_borrowed.contains(G::runner())) G::mainplayer = nullptr;
    // The map is only referenced and can outlive this object, while the elements are destroyed
    // with m_borrowed and m_pools, so its list is emptied before they go.
    m_map.removeAll();
}

Element* CMap::retrieve(ElementClass elementClass) {
    std::unique_ptr<Element> element = pool(elementClass).getObject();
    Element* raw = element.get();
    // Ownership is parked here until recycle(); the caller's raw pointer stays valid through the
    // move because the object itself does not move.
    m_borrowed.emplace(raw, std::move(element));
    return raw;
}

ElementView& CMap::viewFor(Element& element) {
    // A recycled element still carries its view, so the factory runs only the first time an
    // element is added.
    if (element.view) return *element.view;
    auto view = m_createView ? m_createView(element) : nullptr;
    if (!view) view = std::make_unique<ElementView>();
    ElementView* raw = view.get();
    m_views[&element] = std::move(view);
    return *raw;
}

void CMap::add(Element& element) {
    ElementView& view = viewFor(element);
    if (Animator* a = element.animation()) a->reset();
    view.setup(element);
    element.view = &view;
    // Read before the table is written, as afterwards every element would look listed and a new
    // view would never reach m_view.
    const bool listed = m_table.contains(&element);
    m_table[&element] = &view;
    m_map.add(element);
    if (!listed) m_view.add(view);
    // A character gets its first animation before it is first drawn.
    element.update(0);
    if (Animator* a = element.animation()) a->advance(0);
    view.update();
}

void CMap::remove(Element& element) {
    auto it = m_table.find(&element);
    if (it == m_table.end()) {
        log().warn("remove: element not on the map, ignored");
        return;
    }
    // Copied out because the erase below invalidates the iterator.
    ElementView* view = it->second;
    // Erased before the map is told, so a leave signal coming back into remove() finds no entry
    // and stops at the warning instead of recycling twice.
    m_table.erase(it);
    m_map.remove(element);
    m_view.remove(*view);
    recycle(element);
}

void CMap::update(double elapsed) {
    m_map.update(elapsed);
    const MainPlayer* runner = G::runner();
    // Taken after the map's update, so it follows the runner's new z: with the runner at 500 it is
    // -500, and an element at 800 is drawn at 300.
    G::worldZ = runner ? -runner->z : 0;
    for (Element* e : m_map.elements()) {
        if (Animator* a = e->animation()) a->advance(elapsed);
    }
    m_view.update(elapsed);
}

void CMap::reset() {
    G::worldZ = 0;
    // Cleared before the runner itself goes back to its pool with the rest.
    G::mainplayer = nullptr;
    // In list order, so the pools hand elements out in the same order on every run.
    std::vector<Element*> listed = m_map.elements();
    // The tables are emptied first and the elements recycled last, from the copy, since the map's
    // own list is gone by then.
    m_table.clear();
    m_map.removeAll();
    m_view.removeAll();
    for (Element* e : listed) recycle(*e);
}

void CMap::recycle(Element& element) {
    auto it = m_borrowed.find(&element);
    if (it == m_borrowed.end()) return;  // not ours (or already back in its pool)
    std::unique_ptr<Element> owned = std::move(it->second);
    m_borrowed.erase(it);
    ElementClass c = owned->elementClass();
    pool(c).giveObject(std::move(owned));
}

lib::ObjectPool<Element>& CMap::pool(ElementClass elementClass) {
    auto it = m_pools.find(elementClass);
    if (it == m_pools.end()) {
        // The factory captures the class by value because it lives on in the pool after this call.
        it = m_pools.emplace(elementClass, lib::ObjectPool<Element>([elementClass] { return make(elementClass); }))
                 .first;
    }
    return it->second;
}

ElementView* CMap::getView(const Element& element) const {
    auto it = m_table.find(&element);
    return it == m_table.end() ? nullptr : it->second;
}

std::size_t CMap::poolSize(ElementClass elementClass) const {
    // Looks up without pool(), which would create a missing pool; elements currently borrowed are
    // not counted.
    auto it = m_pools.find(elementClass);
    return it == m_pools.end() ? 0 : it->second.length();
}

}
