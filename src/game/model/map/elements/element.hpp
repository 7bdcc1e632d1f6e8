#pragma once
#include <optional>
#include <string_view>

#include "lib/utils/json.hpp"

namespace game {

class Animator;
class ElementView;

// A rectangle in the x/z plane relative to an element's position: from (x, z) to
// (x + width, z + depth).
struct Hitbox {
    double x;
    double z;
    double width;
    double depth;
};

// The exact class of a map element. Pools and collision rules match on it, never through a
// base class: a MainPlayer is not a Player for them, a Referee is not a Defender.
enum class ElementClass {
    Element,
    Coin,
    Bonus,
    Obstacle,
    Goal,
    Player,
    Defender,
    Referee,
    Streaker,
    Stretcher,
    PlayerShop,
    MainPlayer,
};

// Base of everything that stands on or flies over the pitch. x runs across the pitch (lane *
// 100), y is height, z runs along the pitch in the runner's direction; `angle` is the yaw.
// Elements are made and owned by the map controller's pools and reused: `setup` resets every
// per-use field from a plain record.
class Element {
public:
    static constexpr ElementClass kClass = ElementClass::Element;

    Element() = default;
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    virtual ElementClass elementClass() const { return kClass; }

    // Reads x, y, z and angle; a missing entry gives 0.
    virtual void setup(const lib::Json& args);
    // One frame, `elapsed` game seconds; the base does nothing.
    virtual void update(double elapsed);
    // The element's animation, advanced by the map controller after each update; null for
    // elements that do not animate.
    virtual Animator* animation() { return nullptr; }

    // Distance in the x/z plane.
    double distance(const Element& other) const;
    double distance3D(const Element& other) const;
    // Both have hitboxes and the rectangles overlap with a positive length on both axes.
    bool hit(const Element& other) const;
    // The overlap is positive both ways and narrower than it is deep.
    bool sideHit(const Element& other) const;

    std::optional<Hitbox> hitbox;
    // The element's view; null until first added to the map, then kept for life (not owned).
    ElementView* view = nullptr;
    double x = 0;
    double y = 0;
    double z = 0;
    double angle = 0;
};

// Readers of the plain records that set elements up: a missing entry, or one of another type,
// gives the fallback.
double jsonNumber(const lib::Json& args, std::string_view key, double fallback = 0);
bool jsonBool(const lib::Json& args, std::string_view key, bool fallback = false);
std::string jsonString(const lib::Json& args, std::string_view key);

}
