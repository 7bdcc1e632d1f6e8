#pragma once
#include <string>
#include <vector>

#include "lib/promise/promise.hpp"

namespace game {

class Element;

// The kind of view an element is drawn with, by its class: the showcase player, the
// stretcher, any other character, the goal, an obstacle, a power-up, a token, or a plain one.
enum class ViewKind { PlayerShop, Stretcher, Player, Goal, Obstacle, Bonus, Coin, Element };
ViewKind viewKindFor(const Element& element);

// What the world model asks of an element's view. The 3D views derive from it; this base is
// the null view used headless, so the run simulates and tests run with no scene. Views are
// made by the map controller on an element's first addition and kept with the element.
class ElementView {
public:
    ElementView() = default;
    virtual ~ElementView() = default;
    ElementView(const ElementView&) = delete;
    ElementView& operator=(const ElementView&) = delete;

    // Rebinds to the element (its animation state was reset by the controller).
    virtual void setup(Element& element) { (void)element; }
    // Places the node at the element's position, z + G.worldZ.
    virtual void update() {}
    // Shows the named meshes; a leading "-" hides one.
    virtual void showComponents(const std::vector<std::string>& names) { (void)names; }
    virtual void setBallVisible(bool visible) { (void)visible; }
    // Shirt texture and apparel meshes of a character; settles once they are applied.
    virtual lib::Promise updateAppearance() { return lib::Promise::resolvedWith(true); }
};

// The pitch view: the scenery and the list of element views in the scene. Null base.
class MapView {
public:
    MapView() = default;
    virtual ~MapView() = default;
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    virtual void add(ElementView& view) { (void)view; }
    virtual void remove(ElementView& view) { (void)view; }
    virtual void removeAll() {}
    virtual void update(double elapsed) { (void)elapsed; }
};

}
