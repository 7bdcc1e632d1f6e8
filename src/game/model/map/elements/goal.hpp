#pragma once
#include "game/model/animation/animator.hpp"
#include "game/model/map/elements/element.hpp"

namespace game {

class Player;

// The goal at the end of a story level. The collision pass sets the runner as its target when
// the runner reaches it; the net plays once the runner's shot is far enough.
class Goal final : public Element {
public:
    static constexpr ElementClass kClass = ElementClass::Goal;
    static constexpr Hitbox HITBOX = {-150, -800, 300, 800};
    // Frame of the runner's shot after which the ball is in the net.
    static constexpr unsigned kNetFrame = 45;

    Goal() : m_animator(AnimationRanges::goal()) { hitbox = HITBOX; }
    ElementClass elementClass() const override { return kClass; }

    void setup(const lib::Json& args) override;
    void update(double elapsed) override;

    Animator* animation() override { return &m_animator; }
    Animator& animator() { return m_animator; }
    const Animator& animator() const { return m_animator; }

    Player* target = nullptr;  // not owned

private:
    Animator m_animator;
};

}
