#include "game/controller/c_powerup.hpp"

#include "game/g.hpp"
#include "game/services/mini_game.hpp"
#include "lib/log/log.hpp"

namespace game {

namespace {

void readList(const lib::Json& config, const char* key, std::vector<Powerup>& out) {
    if (!config.is_object() || !config.contains(key)) return;
    const lib::Json& entries = config[key];
    if (!entries.is_array()) {
        lib::Log::use("CPowerup").warn("configuration's", key, "is not a list: ignored");
        return;
    }
    for (const auto& entry : entries) {
        Powerup p;
        p.readConfig(entry);
        if (p.name.empty()) {
            lib::Log::use("CPowerup").warn("configured power-up without a name ignored:", entry);
            continue;
        }
        out.push_back(std::move(p));
    }
}

}  // namespace

CPowerup::CPowerup() {
    const lib::Json& config = G::game->config;
    readList(config, "powerups", m_defaultPowerups);
    readList(config, "powerups_hidden", m_defaultPowerups);
}

void CPowerup::setup(std::vector<Powerup>& profilePowerups) {
    m_profile = &profilePowerups;
    auto configured = [this](const std::string& name) -> const Powerup* {
        for (const auto& p : m_defaultPowerups) {
            if (p.name == name) return &p;
        }
        return nullptr;
    };
    for (auto& saved : profilePowerups) {
        if (const Powerup* c = configured(saved.name)) {
            saved.baseDuration = c->baseDuration;
            saved.durationPerLevel = c->durationPerLevel;
            saved.hidden = c->hidden;
        } else {
            saved.hidden = true;  // no longer offered: kept and saved, never shown
        }
    }
    for (const auto& c : m_defaultPowerups) {
        bool known = false;
        for (const auto& saved : profilePowerups) known = known || saved.name == c.name;
        if (!known) {
            Powerup fresh = c.clone();
            fresh.level = 0;
            profilePowerups.push_back(std::move(fresh));
        }
    }
    list.clear();
    for (auto& p : profilePowerups) {
        if (!p.hidden) list.push_back(&p);
    }
}

CPowerup::Hashmap CPowerup::getHashmap() const {
    Hashmap copies;
    if (!m_profile) return copies;
    for (const auto& p : *m_profile) copies.emplace(p.name, p.clone());
    return copies;
}

}  // namespace game
