/*
 * Fills a character from its record, hands each frame to its behaviour and turns state requests
 * into animator calls. It also chooses the kind of view for every element class. Without a
 * behaviour, update does nothing.
 */
#include "game/model/map/elements/player.hpp"

#include "game/model/map/elements/element_view.hpp"

namespace game {

// The name alone decides: "juggle_loop" repeats by default, "juggle_end" does not.
bool isLoopName(std::string_view anim) { return anim.ends_with("loop"); }

void Player::setup(const lib::Json& args) {
    Element::setup(args);
    setHasBall(jsonBool(args, "ball"));
    speed = jsonNumber(args, "speed");
    // Zero stands for a missing entry, so a record cannot ask for speed 0; it gets 200.
    if (speed == 0) speed = 200;
    maxSpeed = jsonNumber(args, "maxSpeed");
    // Relies on speed being settled above: with neither entry given, both become 200.
    if (maxSpeed == 0) maxSpeed = speed;
    acceleration = jsonNumber(args, "acceleration");
    if (acceleration == 0) acceleration = 1;
    verticalSpeed = 0;
    if (args.is_object() && args.contains("skin") && args["skin"].is_number()) {
        double s = args["skin"].get<double>();
        // Negative values become 0, because converting a negative double to an unsigned integer is
        // undefined. With no numeric entry the current skin stays.
        skin = s > 0 ? static_cast<std::uint32_t>(s) : 0;
    }
}

void Player::update(double elapsed) {
    if (m_behaviour) m_behaviour->update(elapsed);
}

void Player::setState(std::string_view anim, bool waitAnimationComplete, std::optional<bool> loop) {
    // Asking again for the current state does not restart its clip. A waiting request passes even
    // then, so a clip can be queued to follow itself.
    if (state() == anim && !waitAnimationComplete) return;
    bool looping = loop.value_or(isLoopName(anim));
    if (waitAnimationComplete) {
        m_animator.playAfter(anim, looping);
    } else {
        m_animator.playNow(anim, looping);
    }
}

void Player::setHasBall(bool value) {
    // The view is told only about changes, not on every call.
    if (value == m_hasBall) return;
    m_hasBall = value;
    if (view) view->setBallVisible(value);
}

// With no view the promise is already settled, so callers can wait on it headless too.
lib::Promise Player::updateView() { return view ? view->updateAppearance() : lib::Promise::resolvedWith(true); }

ViewKind viewKindFor(const Element& element) {
    switch (element.elementClass()) {
        case ElementClass::PlayerShop: return ViewKind::PlayerShop;
        case ElementClass::Stretcher: return ViewKind::Stretcher;
        case ElementClass::Player:
        case ElementClass::Defender:
        case ElementClass::Referee:
        case ElementClass::Streaker:
        case ElementClass::MainPlayer: return ViewKind::Player;
        case ElementClass::Goal: return ViewKind::Goal;
        case ElementClass::Obstacle: return ViewKind::Obstacle;
        case ElementClass::Bonus: return ViewKind::Bonus;
        case ElementClass::Coin: return ViewKind::Coin;
        // Listed instead of a default label, so a compiler that checks enum switches can point out
        // a class added later.
        case ElementClass::Element: break;
    }
    return ViewKind::Element;
}

}
