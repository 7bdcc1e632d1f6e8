#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "lib/meta/meta_descriptor.hpp"
#include "lib/utils/json.hpp"
#include "platform/signals/signal.hpp"

namespace game {

// One power-up: its saved name and upgrade level, its durations from the configuration and, in
// a run, the seconds of effect left. The profile keeps the saved records; each runner gets its
// own clones, so a run never touches the saved ones. Counted down in the runner's update.
//
// A typed record whose stored attributes are "name,level": durations and `hidden` always come
// from the configuration.
class Powerup : public lib::RecordOf<Powerup> {
public:
    static const lib::MetaDescriptor& metaDescriptor();

    static constexpr const char* INVINCIBILITY = "invincibility";
    static constexpr const char* BONUS = "bonus";
    static constexpr const char* BOOTS = "boots";
    static constexpr const char* MAGNET = "magnet";
    static constexpr const char* WINGS = "wings";
    static constexpr std::int32_t BONUS_SCORE_FACTOR = 2;
    static constexpr double BOOTS_JUMP_FACTOR = 1.3;
    static constexpr double BOOTS_SPEED_FACTOR = 1.05;
    static constexpr std::uint32_t MAGNET_DISTANCE = 250;
    static constexpr std::uint32_t MAGNET_POWER = 80;
    static constexpr std::uint32_t WINGS_MAX_FLAP = 1;

    explicit Powerup(std::string name = {}, std::uint32_t level = 0, double baseDuration = 0,
                     double durationPerLevel = 0, bool hidden = false);
    // Its signals stay with it: records are held by pointer (the profile) or in place (a
    // runner's copies), and never copied or moved; clone() makes a new one.
    Powerup(const Powerup&) = delete;
    Powerup& operator=(const Powerup&) = delete;

    bool isActive() const { return activeTime > 0; }
    // Tokens for the next level: a whole thousand.
    double upgradeCost() const;

    // Starts or restarts the effect at its full length; effects never stack.
    void activate();
    // Counts down; reaching 0 (or overshooting) ends the effect.
    void update(double elapsed);
    // Ends the effect at once; an inactive power-up is left alone.
    void reset();
    // Same name, level, durations and hidden flag, inactive, with its own signals.
    Powerup clone() const;

    // The full length at the current level.
    double duration() const { return baseDuration + level * durationPerLevel; }

    // Reads a configuration entry: every key it names (name, level, baseDuration,
    // durationPerLevel, hidden) is set; others stay.
    void readConfig(const lib::Json& entry);
    // The stored form, written and read by the typed JSON reader and writer.
    lib::Json toStored() const;
    static std::shared_ptr<Powerup> fromStored(const lib::Json& stored);

    std::string name;
    std::uint32_t level = 0;
    double activeTime = 0;
    double baseDuration = 0;
    double durationPerLevel = 0;
    bool hidden = false;
    platform::Signal<> signalActivated;
    platform::Signal<> signalFinished;
};

}
