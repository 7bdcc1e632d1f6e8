#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/animation/animator.hpp"
#include "game/model/map/behaviours/behaviour.hpp"
#include "game/model/map/elements/element.hpp"
#include "lib/promise/promise.hpp"

namespace game {

// Base of every character: speeds, a shirt, apparel meshes, a behaviour and an animation. The
// state is the name of the range the character's animator plays (none when it stopped);
// behaviours, the runner and the collision rules read and set it.
class Player : public Element {
public:
    static constexpr ElementClass kClass = ElementClass::Player;

    explicit Player(std::span<const FrameRange> ranges = AnimationRanges::player()) : m_animator(ranges) {}
    ElementClass elementClass() const override { return kClass; }

    // The base fields; ball; speed (200 when missing or 0), maxSpeed (the speed), acceleration
    // (1); verticalSpeed 0; skin only when given.
    void setup(const lib::Json& args) override;
    // Runs the behaviour.
    void update(double elapsed) override;

    const std::string& state() const { return m_animator.currentAnimation(); }
    // Acts when the state differs from `anim` or `waitAnimationComplete`; `loop` defaults to
    // whether the name ends in "loop". Waiting queues after the current range, else plays now.
    virtual void setState(std::string_view anim, bool waitAnimationComplete = false,
                          std::optional<bool> loop = std::nullopt);

    bool hasBall() const { return m_hasBall; }
    void setHasBall(bool value);
    // The view dresses the character again (shirt and apparels); settles once it is dressed,
    // at once without a view.
    lib::Promise updateView();

    Animator* animation() override { return &m_animator; }
    Animator& animator() { return m_animator; }
    const Animator& animator() const { return m_animator; }
    Behaviour* behaviour() const { return m_behaviour.get(); }

    double speed = 0;
    double maxSpeed = 0;
    double acceleration = 0;
    double verticalSpeed = 0;
    std::uint32_t skin = 0;
    std::vector<std::string> apparels;

protected:
    std::unique_ptr<Behaviour> m_behaviour;
    bool m_hasBall = false;
    Animator m_animator;
};

// True when the name ends in "loop": such ranges loop.
bool isLoopName(std::string_view anim);

}
