#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace game {

// One match of the World Cup schedule: the story level played for it and how the list shows
// it. Made by the schedule on each generation and never stored; the screens copy one to show
// new stars at a match end.
struct WorldCupLevel {
    // Stages of a match; the screens name them "wc.match." followed by the number.
    static constexpr std::uint32_t MATCH_POOL = 1;
    static constexpr std::uint32_t MATCH_EIGHTHS = 2;
    static constexpr std::uint32_t MATCH_QUARTERS = 3;
    static constexpr std::uint32_t MATCH_SEMIFINALS = 4;
    static constexpr std::uint32_t MATCH_FINAL = 5;

    WorldCupLevel(std::uint32_t id_, std::uint32_t worldcup_, std::uint32_t matchType_, std::string team1Id_,
                  std::string team2Id_, std::uint32_t matchMinutes_, std::uint32_t stars_ = 0)
        : id(id_),
          worldcup(worldcup_),
          stars(stars_),
          team1Id(std::move(team1Id_)),
          team2Id(std::move(team2Id_)),
          matchType(matchType_),
          matchMinutes(matchMinutes_) {}

    // The story level id, counted from 0 over the whole mode.
    std::uint32_t id;
    // The tournament year.
    std::uint32_t worldcup;
    // The player's best stars on the level, 0 when not played.
    std::uint32_t stars;
    // Two-letter country codes: the player's team and the opponent.
    std::string team1Id;
    std::string team2Id;
    std::uint32_t matchType;
    // The match minute shown with the level, 10 to 89.
    std::uint32_t matchMinutes;
};

}
