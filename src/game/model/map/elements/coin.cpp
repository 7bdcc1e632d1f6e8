#include "game/model/map/elements/coin.hpp"

#include <cmath>
#include <numbers>

#include "game/c.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/map.hpp"
#include "game/model/powerup.hpp"

namespace game {

namespace {
// A caught token's flight out of the picture: it rises ever faster (units/s^2), drifts sideways
// at this share of its rise, keeps ahead of the fastest runner by this factor and spins
// (radians/s).
constexpr double kCaughtLift = 2500;
constexpr double kCaughtDriftRate = 0.8;
constexpr double kCaughtForwardFactor = 1.5;
constexpr double kCaughtSpin = 13;
}

void Coin::setup(const lib::Json& args) {
    Element::setup(args);
    caught = false;
    attracted = false;
    verticalSpeed = 0;
}

void Coin::update(double elapsed) {
    if (caught) {
        verticalSpeed += kCaughtLift * elapsed;
        y += verticalSpeed * elapsed;
        x += verticalSpeed * kCaughtDriftRate * elapsed;
        z += kCaughtForwardFactor * C::RUNNING_MAX_SPEED * elapsed;
        angle = std::fmod(angle + kCaughtSpin * elapsed, 2 * std::numbers::pi);
        if (y > kFlyAwayHeight) G::map->signalLeave.dispatch(*this);
        return;
    }
    const MainPlayer* runner = G::runner();
    if (attracted) {
        if (!runner) return;
        double dx = runner->x - x, dy = runner->y - y, dz = runner->z - z;
        double d2 = dx * dx + dy * dy + dz * dz;
        // A coin already on the runner (or a tick of no time) stays where it is: 0 / 0 would
        // put it at NaN.
        if (d2 <= 0 || elapsed <= 0) return;
        double k = std::min(1.0, Powerup::MAGNET_POWER * 1000.0 * elapsed / d2);
        x += k * dx;
        y += k * dy;
        z += k * dz;
        return;
    }
    if (runner && runner->hasPowerup(Powerup::MAGNET) && distance(*runner) < Powerup::MAGNET_DISTANCE) {
        attracted = true;
    }
}

}
