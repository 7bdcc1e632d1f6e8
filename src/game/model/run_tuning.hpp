#pragma once
#include <cstdint>

#include "lib/utils/json.hpp"

namespace game {

// Every number the game reads from the configuration, typed: the run's, the game profile's, the
// screens', the shop's and the social controller's. Read once per set-up from the merged
// configuration (`read`); every number that the configuration lacks, or holds as something else
// than a number (said in the log), is the packaged config.json's: that file, built into the game,
// is the one place the defaults live. The configuration is replaced only by the boot's fold of
// the loaded files, which comes before the set-up that reads it; a reboot makes a new set-up.
// G.tuning points at the record in use; until a set-up fills it, at `packaged()`.
struct RunTuning {
    // speed.arcade: the arcade runner's start speed, top speed (units/s) and rate towards it.
    struct ArcadeSpeed {
        double min, max, acceleration;
    };
    // speed.story: a story level's value is base + rate x level id.
    struct StorySpeed {
        double minBase, minRate, maxBase, maxRate, accelerationBase, accelerationRate;
    };
    // score: points per distance unit, per token, per tackle and per boots jump.
    struct Score {
        double meter, token, tackleDefender, tackleReferee, tackleStreaker, highJump;
    };
    // multiplier.score / multiplier.token: growth per distance unit, floor and ceiling.
    struct Multiplier {
        double meter, min, max;
    };
    // costs: World Cup episodes (rate x k^pow + base) and power-up upgrades
    // (base + (level + 1)^pow x rate), in tokens.
    struct Costs {
        double episodeBase, episodeRate, episodePow, powerupBase, powerupRate, powerupPow;
    };
    // The end bonus of a finished story level: (level id + 1) x perLevel + base.
    struct EndBonus {
        double perLevel, base;
    };
    // items: premium currency for one continue after a fall, for a full refill of lives and for
    // a World Cup episode; and what one watched video is worth, as the server hears it.
    struct PremiumItems {
        double continueRun, lives, episode, video;
    };
    // The social controller's lives: livesPerRequest per accepted gift; freeLives per free-lives
    // grant, at most one every freeLivesDelay ms, to an account with freeLivesMinFriends friends.
    struct SocialLives {
        double perRequest, freeLives, freeLivesDelayMs, freeLivesMinFriends;
    };

    ArcadeSpeed arcadeSpeed;
    StorySpeed storySpeed;
    Score score;
    Multiplier scoreMultiplier;
    Multiplier tokenMultiplier;
    // minDistancePowerups: least distance between two power-ups of a generated level.
    double minDistancePowerups;
    // powerups, then powerups_hidden: the entries as configured (each is read by Powerup's
    // typed reader, which also judges a malformed one).
    lib::Json powerups;
    lib::Json powerupsHidden;
    // consumeLivesAtLevel: story levels from this id on cost a life to start.
    double consumeLivesAtLevel;
    EndBonus endBonus;     // endBonusTokens*: a level finished at the front
    EndBonus replayBonus;  // replayBonusTokens*: a level played again
    Costs costs;
    PremiumItems premium;
    SocialLives socialLives;
    // maxLives, lifeRecoverTime (ms), livesRequestDelay (ms): the profile's lives.
    double maxLives;
    double lifeRecoverTimeMs;
    double livesRequestDelayMs;
    // cameraFarHigh (quality level 2) and cameraFarLow (below): the camera's far plane.
    double cameraFarHigh, cameraFarLow;
    // gameOverTimer: the continue offer's countdown (ms); a value that is not above 0 keeps the
    // packaged one.
    double gameOverTimerMs;
    // score.openGraphLimit: an arcade score above it is posted as a social story.
    double openGraphLimit;
    // powerupLevelMax: the shop upgrades a power-up only while its level is below it.
    double powerupLevelMax;
    // livesRefilling: how many times the tutorial refills the lives for free.
    double livesRefilling;
    // nbLevel: the World Cup schedule's level count. The one number not taken from the packaged
    // file: a configuration without one (or with something else than a number) has no levels.
    double levelCount;

    // The record of a merged configuration, over the packaged values.
    static RunTuning read(const lib::Json& config);
    // The packaged config.json's record.
    static const RunTuning& packaged();
    // The packaged config.json itself, as built into the game.
    static const lib::Json& packagedConfig();
};

}
