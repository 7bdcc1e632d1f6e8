/*
 * Runs a timed effect and maps its record to and from JSON. activate() loads activeTime with the
 * full duration, update() counts it down, and the finish signal fires once per activation, whether
 * time runs out or reset() cuts it short. An activeTime of 0 means inactive.
 */
#include "game/model/powerup.hpp"
#include "game/model/run_tuning.hpp"

#include <cmath>

#include "game/g.hpp"
#include "game/model/map/elements/element.hpp"
#include "game/services/game_object.hpp"
#include "lib/meta/json_utils.hpp"
#include "lib/meta/meta_builder.hpp"

namespace game {

Powerup::Powerup(std::string name_, std::uint32_t level_, double baseDuration_, double durationPerLevel_, bool hidden_)
    : name(std::move(name_)),
      level(level_),
      baseDuration(baseDuration_),
      durationPerLevel(durationPerLevel_),
      hidden(hidden_) {}

double Powerup::upgradeCost() const {
    const RunTuning::Costs& costs = G::tuning->costs;
    const double base = costs.powerupBase, rate = costs.powerupRate, power = costs.powerupPow;
    // With base 1000, rate 500 and power 2, level 2 gives 1000 + 9 * 500 = 5500, rounded up to
    // 6000. Adding 1.0 keeps the sum in doubles.
    return std::ceil((base + std::pow(level + 1.0, power) * rate) / 1000) * 1000;
}

void Powerup::activate() {
    activeTime = duration();
    signalActivated.dispatch();
}

void Powerup::update(double elapsed) {
    if (activeTime == 0) return;
    activeTime -= elapsed;
    if (activeTime <= 0) {
        // Set to exactly 0 before the signal, so listeners see it inactive and later updates
        // return early.
        activeTime = 0;
        signalFinished.dispatch();
    }
}

void Powerup::reset() {
    if (activeTime == 0) return;
    activeTime = 0;
    signalFinished.dispatch();
}

Powerup Powerup::clone() const { return Powerup(name, level, baseDuration, durationPerLevel, hidden); }

void Powerup::readConfig(const lib::Json& entry) { lib::JSONUtils::fromJSON(*this, entry); }

const lib::MetaDescriptor& Powerup::metaDescriptor() {
    static const lib::MetaDescriptor meta =
        lib::MetaDescriptor::make<Powerup>("zelmo.model.Powerup", [](lib::MetaBuilder<Powerup>& m) {
            // Limits writing to two keys; reading accepts all the fields below, which readConfig()
            // relies on.
            m.toJSON("name,level");
            // Read as an optional so that a null name becomes an empty string.
            m.property<std::optional<std::string>>(
                "name", [](const Powerup& p) { return std::optional<std::string>(p.name); },
                [](Powerup& p, std::optional<std::string> v) { p.name = v.value_or(std::string()); });
            m.field("level", &Powerup::level);
            m.field("baseDuration", &Powerup::baseDuration);
            m.field("durationPerLevel", &Powerup::durationPerLevel);
            m.field("hidden", &Powerup::hidden);
        });
    return meta;
}

lib::Json Powerup::toStored() const { return lib::JSONUtils::toJSON(*this); }

std::shared_ptr<Powerup> Powerup::fromStored(const lib::Json& stored) {
    auto p = std::make_shared<Powerup>();
    lib::JSONUtils::fromJSON(*p, stored);
    return p;
}

}
