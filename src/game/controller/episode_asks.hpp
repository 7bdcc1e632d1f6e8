#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/utils/local_data.hpp"

namespace game {

// The friends this player asked for help with a locked World Cup episode, by year: an
// accepted "send_episode" counts only when it answers one of these asks. Kept in the local
// store kStore under the player's social id (the profile's stored form stays as it is), as
// { "<player id>": { "<year>": ["<friend id>", ...] } }. Made on use by the social controller
// and saved at once; a store that cannot be read counts as no ask.
class EpisodeAsks {
public:
    static constexpr const char* kStore = "episodeAsks";
    // The social network sends one request to at most 50 friends; a few requests' worth is kept.
    static constexpr std::size_t kMaxAskedPerYear = 200;

    explicit EpisodeAsks(std::string playerId);

    // Friends asked for the year's episode (repeats are kept once; the oldest go past the cap).
    void add(std::uint32_t year, const std::vector<std::string>& friendIds);
    bool isAsked(std::uint32_t year, const std::string& friendId) const;
    // The friend's answer was counted: that ask is no longer outstanding.
    void answered(std::uint32_t year, const std::string& friendId);

private:
    lib::Json& asked(std::uint32_t year);
    const lib::Json* find(std::uint32_t year) const;
    void save();

    std::string m_player;
    lib::LocalData m_store;
};

}  // namespace game
