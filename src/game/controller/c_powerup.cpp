/*
 * Reconciles the power-ups saved in a profile with those in the configuration. The constructor
 * reads the configured ones from G::tuning, so the tuning must be in place first. setup() then
 * updates the profile's own list in place and fills `list` with pointers to its visible entries,
 * while a run works on copies from getHashmap().
 */
#include "game/controller/c_powerup.hpp"

#include "game/g.hpp"
#include "game/model/run_links.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "lib/log/log.hpp"

namespace game {

namespace {

void readList(const lib::Json& entries, const char* key, std::vector<std::shared_ptr<Powerup>>& out) {
    if (!entries.is_array()) {
        lib::Log::use("CPowerup").warn("configuration's", key, "is not a list: ignored");
        return;
    }
    for (const auto& entry : entries) {
        auto p = std::make_shared<Powerup>();
        p->readConfig(entry);
        // The name is the key that ties a configured entry to a saved one, so an entry without it
        // could never be matched.
        if (p->name.empty()) {
            lib::Log::use("CPowerup").warn("configured power-up without a name ignored:", entry);
            continue;
        }
        out.push_back(std::move(p));
    }
}

}

CPowerup::CPowerup() {
    // Order matters for a name in both lists: the first match wins, so the entry read here is
    // used.
    readList(G::tuning->powerups, "powerups", m_defaultPowerups);
    readList(G::tuning->powerupsHidden, "powerups_hidden", m_defaultPowerups);
}

void CPowerup::setup(std::vector<std::shared_ptr<Powerup>>& profilePowerups) {
    m_profile = &profilePowerups;
    // The loops below dereference every entry.
    std::erase(profilePowerups, nullptr);
    auto configured = [this](const std::string& name) -> const Powerup* {
        for (const auto& p : m_defaultPowerups) {
            if (p->name == name) return p.get();
        }
        return nullptr;
    };
    for (auto& saved : profilePowerups) {
        if (const Powerup* c = configured(saved->name)) {
            // Only the level survives from the save: one stored at level 3 with base duration 5
            // and configured with 8 ends at level 3 with 8.
            saved->baseDuration = c->baseDuration;
            saved->durationPerLevel = c->durationPerLevel;
            saved->hidden = c->hidden;
        } else {
            saved->hidden = true;  // no longer offered: kept and saved, never shown
        }
    }
    for (const auto& c : m_defaultPowerups) {
        bool known = false;
        for (const auto& saved : profilePowerups) known = known || saved->name == c->name;
        if (!known)
            profilePowerups.push_back(
                std::make_shared<Powerup>(c->name, 0, c->baseDuration, c->durationPerLevel, c->hidden));
    }
    list.clear();
    for (auto& p : profilePowerups) {
        // These pointers borrow from the profile's shared entries, so setup() must run again if
        // the profile drops or replaces one.
        if (!p->hidden) list.push_back(p.get());
    }
}

CPowerup::Hashmap CPowerup::getHashmap() const {
    Hashmap copies;
    if (!m_profile) return copies;
    for (const auto& p : *m_profile) {
        // Hidden entries are included, and of two with the same name the first is kept.
        copies.try_emplace(p->name, p->name, p->level, p->baseDuration, p->durationPerLevel, p->hidden);
    }
    return copies;
}

namespace run_links {

std::map<std::string, Powerup> runPowerups() { return G::cpowerup->getHashmap(); }

std::vector<std::string> visiblePowerupNames() {
    std::vector<std::string> names;
    for (const Powerup* powerup : G::cpowerup->list) names.push_back(powerup->name);
    return names;
}

}

}
