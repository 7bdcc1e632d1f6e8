#pragma once

namespace game {

class Element;

// The per-frame strategy of one player on the pitch: it picks the player's animation and moves
// and turns it. Owned by its player and run from the player's own update, so behaviours run
// inside the map's update pass. A new one is made at each setup of a defender or invader.
class Behaviour {
public:
    explicit Behaviour(Element& element) : m_element(element) {}
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void update(double elapsed) { (void)elapsed; }

protected:
    Element& m_element;  // not owned: the element owns the behaviour
};

}
