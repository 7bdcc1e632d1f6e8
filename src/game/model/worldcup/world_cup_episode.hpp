#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lib/meta/meta_descriptor.hpp"

namespace game {

// One World Cup tournament's gate (2018, 2022, ...): passed by paying premium currency, by
// paying tokens, or with the help of three distinct friends. The schedule makes one per gate
// (always through std::make_shared, since the operations store the record itself as the
// profile's `episode`); the profile keeps the one being unlocked or unlocked last.
//
// Stored attributes: "year,unlocked,friend1,friend2,friend3". Runs on the screens' callbacks
// and on accepted social requests; needs G.member and G.game.
class WorldCupEpisode : public lib::RecordOf<WorldCupEpisode>, public std::enable_shared_from_this<WorldCupEpisode> {
public:
    // The first tournament (which has no gate) and the years between two tournaments.
    static constexpr std::uint32_t FIRST_YEAR = 2014;
    static constexpr std::uint32_t YEAR_STEP = 4;

    static const lib::MetaDescriptor& metaDescriptor();

    explicit WorldCupEpisode(std::uint32_t year = 0, bool unlocked = false);

    // The tournament's place after the first: 2018 is 1, 2022 is 2. A year before the first (a
    // corrupt record) counts as the first, not as the wrapped-around index of a huge one.
    std::uint32_t index() const;
    // The gates behind a player whose profile holds this episode: one per tournament after the
    // first, less this episode's own gate while it is still locked.
    std::uint32_t gatesPassed() const;

    // The token price from the configuration's `costs`: episodeRate * k^episodePow + episodeBase,
    // k = index(), rounded up to a whole 10000.
    std::uint32_t tokenPrice() const;

    // Pays the configured premium price (`items.episode`) and unlocks; an unlocked episode is
    // not charged again and only replays the unlock steps. False when the player was short
    // (the premium shop opens).
    bool buyWithBucks();
    // The same with tokenPrice() tokens (the shop's token tab opens when short).
    bool buyWithTokens();
    // Asks friends for help, then offers the help-needed share once the request is done. The
    // record is stored as the profile's episode and saved to the server at once.
    void inviteFriends();
    // Counts a friend who answered the help request: into the first empty slot, unless the id
    // is already in a slot or is the player's own. The third friend unlocks; otherwise the
    // record is stored as the profile's episode and saved to the server.
    void addFriend(const std::string& id);

    // Friends recorded so far, 0 to 3.
    int friendCount() const;

    std::uint32_t year = 0;
    bool unlocked = false;
    std::optional<std::string> friend1;
    std::optional<std::string> friend2;
    std::optional<std::string> friend3;

private:
    // Unlocked, stored, saved, the list shown again, the unlock story and share.
    void unlock();
    // This record as the profile's episode, saved to the server.
    void storeInProfile();
};

}
