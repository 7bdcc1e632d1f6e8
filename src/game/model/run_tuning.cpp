/*
 * Turns the JSON configuration into a typed record in two passes over one table of paths. The
 * first reads the packaged JSON over a record of zeros, and its result is kept until the program
 * ends. The second reads a given configuration over a copy of that record, so a number it lacks
 * keeps the packaged value, the level count excepted. Where a number is expected, another type is
 * logged and passed over.
 */
#include "game/model/run_tuning.hpp"

#include <cassert>
#include <initializer_list>
#include <string>

#include "game/detail/packaged_config.hpp"
#include "lib/log/log.hpp"

namespace game {

namespace {

lib::Logger& log() { return lib::Log::use("RunTuning"); }

// Joins the keys for the log: {"speed", "arcade", "min"} reads speed.arcade.min, with no dot
// before the first key.
std::string dotted(std::initializer_list<const char*> path) {
    std::string text;
    for (const char* key : path) text += (text.empty() ? "" : ".") + std::string(key);
    return text;
}

// The value at `path`, or null when a step is missing or not a record.
const lib::Json* find(const lib::Json& config, std::initializer_list<const char*> path) {
    const lib::Json* node = &config;
    for (const char* key : path) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    // Points into `config`, so it is good only while that object lives unchanged. A key that holds
    // null is found too and gives a pointer to that null, not nullptr.
    return node;
}

// Reads a configuration over a base record: a number replaces the base's, anything else
// (missing, text, null, a record) leaves it; a value there that is not a number is logged.
struct Reader {
    const lib::Json& config;
    void number(double& field, std::initializer_list<const char*> path) const {
        const lib::Json* value = find(config, path);
        // An absent key is normal for an override and is not logged; an explicit null goes on to
        // the warning.
        if (!value) return;
        if (value->is_number()) field = value->get<double>();
        else log().warn("config:", dotted(path), "is not a number:", *value, "- kept", field);
    }
    // A number above 0 replaces the base's.
    void positive(double& field, std::initializer_list<const char*> path) const {
        // Works on a copy so that a 0 or a negative number does not reach the field. With a base
        // of 5000, a configured 0 makes n 0 and is logged; a missing key or a text leaves n at
        // 5000, which is written back unchanged.
        double n = field;
        number(n, path);
        if (n > 0) field = n;
        else log().warn("config:", dotted(path), "is not above 0:", n, "- kept", field);
    }
    // A number, or none at all: nothing from the base.
    void own(double& field, std::initializer_list<const char*> path) const {
        // Wipes what the copied base brought, so a configuration without the key ends at 0 instead
        // of the packaged number.
        field = 0;
        number(field, path);
    }
    // Entries as given when the key is there at all, whatever they hold.
    void entries(lib::Json& field, const char* key) const {
        const lib::Json* value = find(config, {key});
        // Replaces the whole value without merging it into the base's entries; even an explicit
        // null takes their place.
        if (value) field = *value;
    }
};

void readInto(RunTuning& t, const lib::Json& config) {
    const Reader r{config};
    r.number(t.arcadeSpeed.min, {"speed", "arcade", "min"});
    r.number(t.arcadeSpeed.max, {"speed", "arcade", "max"});
    r.number(t.arcadeSpeed.acceleration, {"speed", "arcade", "acceleration"});
    r.number(t.storySpeed.minBase, {"speed", "story", "minBase"});
    r.number(t.storySpeed.minRate, {"speed", "story", "minRate"});
    r.number(t.storySpeed.maxBase, {"speed", "story", "maxBase"});
    r.number(t.storySpeed.maxRate, {"speed", "story", "maxRate"});
    r.number(t.storySpeed.accelerationBase, {"speed", "story", "accelerationBase"});
    r.number(t.storySpeed.accelerationRate, {"speed", "story", "accelerationRate"});
    r.number(t.score.meter, {"score", "meter"});
    r.number(t.score.token, {"score", "token"});
    r.number(t.score.tackleDefender, {"score", "tackleDefender"});
    r.number(t.score.tackleReferee, {"score", "tackleReferee"});
    r.number(t.score.tackleStreaker, {"score", "tackleStreaker"});
    r.number(t.score.highJump, {"score", "highJump"});
    r.number(t.scoreMultiplier.meter, {"multiplier", "score", "meter"});
    r.number(t.scoreMultiplier.min, {"multiplier", "score", "min"});
    r.number(t.scoreMultiplier.max, {"multiplier", "score", "max"});
    r.number(t.tokenMultiplier.meter, {"multiplier", "token", "meter"});
    r.number(t.tokenMultiplier.min, {"multiplier", "token", "min"});
    r.number(t.tokenMultiplier.max, {"multiplier", "token", "max"});
    r.number(t.minDistancePowerups, {"minDistancePowerups"});
    r.entries(t.powerups, "powerups");
    r.entries(t.powerupsHidden, "powerups_hidden");
    r.number(t.consumeLivesAtLevel, {"consumeLivesAtLevel"});
    r.number(t.endBonus.perLevel, {"endBonusTokensPerLevel"});
    r.number(t.endBonus.base, {"endBonusTokensBase"});
    r.number(t.replayBonus.perLevel, {"replayBonusTokensPerLevel"});
    r.number(t.replayBonus.base, {"replayBonusTokensBase"});
    r.number(t.costs.episodeBase, {"costs", "episodeBase"});
    r.number(t.costs.episodeRate, {"costs", "episodeRate"});
    r.number(t.costs.episodePow, {"costs", "episodePow"});
    r.number(t.costs.powerupBase, {"costs", "powerupBase"});
    r.number(t.costs.powerupRate, {"costs", "powerupRate"});
    r.number(t.costs.powerupPow, {"costs", "powerupPow"});
    r.number(t.premium.continueRun, {"items", "continueRun"});
    r.number(t.premium.lives, {"items", "lives"});
    r.number(t.premium.episode, {"items", "episode"});
    r.number(t.premium.video, {"items", "video"});
    r.number(t.socialLives.perRequest, {"livesPerRequest"});
    r.number(t.socialLives.freeLives, {"freeLives"});
    r.number(t.socialLives.freeLivesDelayMs, {"freeLivesDelay"});
    r.number(t.socialLives.freeLivesMinFriends, {"freeLivesMinFriends"});
    r.number(t.maxLives, {"maxLives"});
    r.number(t.lifeRecoverTimeMs, {"lifeRecoverTime"});
    r.number(t.livesRequestDelayMs, {"livesRequestDelay"});
    r.number(t.cameraFarHigh, {"cameraFarHigh"});
    r.number(t.cameraFarLow, {"cameraFarLow"});
    // On the packaged pass the base is still 0, so a packaged timer not above 0 would be logged
    // and stay 0.
    r.positive(t.gameOverTimerMs, {"gameOverTimer"});
    r.number(t.openGraphLimit, {"score", "openGraphLimit"});
    r.number(t.powerupLevelMax, {"powerupLevelMax"});
    r.number(t.livesRefilling, {"livesRefilling"});
    r.own(t.levelCount, {"nbLevel"});
}

RunTuning fromPackaged() {
    // The braces start every number at 0, so a key that the packaged file lacks defaults to 0 and
    // not to an indeterminate value.
    RunTuning t{};
    readInto(t, RunTuning::packagedConfig());
    return t;
}

}

const lib::Json& RunTuning::packagedConfig() {
    // Built from the file in the source tree: parsed once, never changed.
    static const lib::Json config = lib::Json::parse(detail::kPackagedConfigJson);
    // Checked only in builds with assertions. Without them, a value that is not a record makes
    // every lookup fail and leaves the numbers at 0.
    assert(config.is_object() && "assets/config/config.json is built into the game and must be a record");
    return config;
}

const RunTuning& RunTuning::packaged() {
    static const RunTuning record = fromPackaged();
    return record;
}

RunTuning RunTuning::read(const lib::Json& config) {
    // A copy, so the shared record is not written to. An empty record as `config` gives the
    // packaged values back, except levelCount, which becomes 0.
    RunTuning t = packaged();
    readInto(t, config);
    return t;
}

}
