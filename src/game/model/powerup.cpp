#include "game/model/powerup.hpp"

#include <cmath>

#include "game/g.hpp"
#include "game/model/map/elements/element.hpp"
#include "game/services/mini_game.hpp"

namespace game {

Powerup::Powerup(std::string name_, std::uint32_t level_, double baseDuration_, double durationPerLevel_, bool hidden_)
    : name(std::move(name_)), level(level_), baseDuration(baseDuration_), durationPerLevel(durationPerLevel_),
      hidden(hidden_) {}

double Powerup::upgradeCost() const {
    const lib::Json& config = G::game->config;
    lib::Json costs = config.is_object() && config.contains("costs") ? config["costs"] : lib::Json::object();
    double base = jsonNumber(costs, "powerupBase", 0);
    double rate = jsonNumber(costs, "powerupRate", 1000);
    double power = jsonNumber(costs, "powerupPow", 3);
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

void Powerup::readConfig(const lib::Json& entry) {
    if (!entry.is_object()) return;
    if (entry.contains("name") && entry["name"].is_string()) name = entry["name"].get<std::string>();
    if (entry.contains("level") && entry["level"].is_number()) {
        double l = entry["level"].get<double>();
        level = l > 0 ? static_cast<std::uint32_t>(l) : 0;
    }
    baseDuration = jsonNumber(entry, "baseDuration", baseDuration);
    durationPerLevel = jsonNumber(entry, "durationPerLevel", durationPerLevel);
    hidden = jsonBool(entry, "hidden", hidden);
}

lib::Json Powerup::toStored() const {
    lib::Json j = lib::Json::object();
    j["name"] = name;
    j["level"] = level;
    return j;
}

Powerup Powerup::fromStored(const lib::Json& stored) {
    Powerup p;
    if (!stored.is_object()) return p;
    if (stored.contains("name") && stored["name"].is_string()) p.name = stored["name"].get<std::string>();
    double l = jsonNumber(stored, "level", 0);
    p.level = l > 0 ? static_cast<std::uint32_t>(l) : 0;
    return p;
}

}  // namespace game
