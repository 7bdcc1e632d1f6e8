#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/powerup.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "lib/meta/meta_descriptor.hpp"
#include "lib/utils/json.hpp"
#include "platform/signals/signal.hpp"

namespace game {

// The game profile (G.member): lives and their refill over time, tokens, World Cup progress,
// the arcade high score, shirts, power-up levels, the World Cup episode being unlocked and the
// lives gifts taken from friends. One per boot: built with defaults by the game object's
// ready(), then load() once the controllers exist. Every change is written back as the
// account record's `data` through the game object's save (sent at once) or localSave (sent
// with the next request); the profile never talks to the server itself.
//
// Stored attributes, in this order: lives, liveTimerStart, freeLivesDate, receivededRequest,
// tokens, runs, tutoLivesRefill, unlockedLevel, selectedSkin, skins, stars, totalStars,
// highScores, arcadeHighScore, powerups, episode. A key missing from stored data leaves the
// current value, so an older profile reads with the defaults for what it lacks.
class Member : public lib::RecordOf<Member> {
public:
    static const lib::MetaDescriptor& metaDescriptor();

    // The configuration's `maxLives` (7 shipped) and `lifeRecoverTime` in ms per life (900000).
    static std::uint32_t MAX_LIVES();
    static double LIFE_RECOVER_TIME();

    // Defaults, then fromJSON(json); with no json only the refill and shirt checks run.
    explicit Member(const lib::Json& json = nullptr);
    // The registry's guest profile, there before any boot: the defaults alone, nothing read and
    // no clock asked. Its saves go to the registry's null game object, which keeps nothing.
    struct Guest {};
    explicit Member(Guest);
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    // Remembers the account's social id, then reads the account's saved data.
    void load();
    // Reads the stored attributes, refills lives, checks the worn shirt, drops old gift times.
    void fromJSON(const lib::Json& json);
    // The stored form (the account record's `data`).
    lib::Json toJSON() const;
    // Hands the stored form to the game object: forced, saved and sent at once; else saved
    // locally. Dropped when the account's social id changed since load().
    void save(bool forceSendRequest = false);

    // Refills, then whether a life is in stock.
    bool hasLives();
    // Takes a life (none: nothing); from a full stock the refill clock starts now. Forced save.
    void consumeLife();
    // Forced: as many more as given, past the maximum (friends' gifts); else up to the maximum,
    // which also brings a stock above it back down. Local save.
    void addLife(std::uint32_t quantity = 1, bool force = false);
    // One life per whole refill period since liveTimerStart, up to the maximum; the part of a
    // period already run carries over. Not saved.
    void recoverLives();
    // Ms until the next life while below the maximum (the lives views' countdown); 0 at or
    // above it.
    double timeToNextLife() const;
    // Back to shirt 0 unless the worn one is owned and still in the configuration's list.
    void validSkin();

    // Adds (negative: takes) tokens, never below 0 nor past the 32-bit range. Not saved.
    void addTokens(std::int32_t value);
    // Pays `quantity` tokens: queues "/log" and reports "consumeTokens" to analytics. With too
    // few tokens the shop opens on its token tab and nothing changes. Not saved: the caller saves.
    bool consumeTokens(std::uint32_t quantity, const std::string& type,
                       const std::optional<std::string>& opt = std::nullopt);

    // A won story level: best score and stars, the next level unlocked, tokens, one life.
    void levelCompleted(std::uint32_t levelId, std::uint32_t score, std::uint32_t tokens, std::uint32_t stars);
    // The end of an arcade run: high score and tokens.
    void arcadeGameOver(std::uint32_t score, std::uint32_t tokens);

    // The account's premium currency.
    std::uint32_t premium() const;

    // ---- stored ----
    std::uint32_t lives;
    // Ms since the epoch: the start of the refill period now running.
    double liveTimerStart = 0;
    // When the free-lives offer last granted lives; NaN when never.
    double freeLivesDate;
    // Friend's social id -> ms time a lives gift from them was last accepted.
    lib::Json receivededRequest = lib::Json::object();
    std::uint32_t tokens = 0;
    // Runs started; the run loop counts them without saving.
    std::uint32_t runs = 0;
    std::uint32_t tutoLivesRefill = 0;
    // The highest World Cup level id that may be played.
    std::uint32_t unlockedLevel = 0;
    std::uint32_t selectedSkin = 0;
    std::vector<std::uint32_t> skins{0};
    // Best stars and best score by level id.
    std::vector<std::uint32_t> stars;
    std::uint32_t totalStars = 0;
    std::vector<std::uint32_t> highScores;
    std::uint32_t arcadeHighScore = 0;
    // Saved levels only; the power-up controller merges in the configured durations.
    std::vector<std::shared_ptr<Powerup>> powerups;
    std::shared_ptr<WorldCupEpisode> episode;

    // ---- not stored ----
    // The account's social id at load(); none before and for a guest.
    std::optional<std::string> fid;

    platform::Signal<> signalLivesChanged;
    platform::Signal<> signalTokensChanged;
    platform::Signal<> signalPowerupChanged;
    // Any of the three above.
    platform::Signal<> signalChanged;

private:
    void changeTokens(std::int64_t delta);
    // Drops lives gift times older than the configuration's `livesRequestDelay`.
    void pruneReceivedRequests(double now);
};

}
