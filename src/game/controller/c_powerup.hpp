#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/model/powerup.hpp"

namespace game {

// The power-up controller (G.cpowerup): merges the player's saved power-ups with the configured
// ones at start-up, offers the visible list to the shop, the HUD and the level generator, and
// hands each runner a fresh set of run copies. One instance per boot; the registry's null form
// (before a boot) offers none.
class CPowerup {
public:
    using Hashmap = std::map<std::string, Powerup>;

    // Reads the tuning's `powerups` then `powerups_hidden` (G.tuning, as the set-up read them).
    CPowerup();
    virtual ~CPowerup() = default;
    CPowerup(const CPowerup&) = delete;
    CPowerup& operator=(const CPowerup&) = delete;

    // Merges by name with the profile's list (the profile's `powerups`, not owned, kept):
    // saved only -> hidden; in both -> durations and hidden from the configuration, level kept;
    // configured only -> a level-0 clone appended. Then rebuilds `list`.
    virtual void setup(std::vector<std::shared_ptr<Powerup>>& profilePowerups);

    // A clone of every power-up of the profile, hidden ones included.
    virtual Hashmap getHashmap() const;

    const std::vector<std::shared_ptr<Powerup>>& defaultPowerups() const { return m_defaultPowerups; }

    // The visible power-ups: the profile's own records (not copies), in the profile's order.
    std::vector<Powerup*> list;

protected:
    struct Idle {};
    // The null form's: reads no configuration.
    explicit CPowerup(Idle) {}

private:
    std::vector<std::shared_ptr<Powerup>> m_defaultPowerups;
    std::vector<std::shared_ptr<Powerup>>* m_profile = nullptr;
};

}
