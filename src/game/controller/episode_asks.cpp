/*
 * Keeps the ids of asked friends as JSON arrays inside one store, reached by player and then by
 * year. Reading goes through find, which leaves the store as it was, while the changing methods
 * take their list from asked, which makes the missing levels, and then write the store with save.
 */
#include "game/controller/episode_asks.hpp"

#include <algorithm>

#include "lib/log/log.hpp"
#include "lib/utils/number_text.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("EpisodeAsks"); }
}  // namespace

EpisodeAsks::EpisodeAsks(std::string playerId) : m_player(std::move(playerId)), m_store(kStore) {}

const lib::Json* EpisodeAsks::find(std::uint32_t year) const {
    auto player = m_store.data.find(m_player);
    if (player == m_store.data.end() || !player->is_object()) return nullptr;
    auto list = player->find(lib::numberToString(year));
    return list != player->end() && list->is_array() ? &*list : nullptr;
}

// Replaces a value of the wrong kind at either level with an empty one, so the caller can append
// at once. The reference points into m_store, so changes to it are what save writes.
lib::Json& EpisodeAsks::asked(std::uint32_t year) {
    lib::Json& player = m_store.data[m_player];
    if (!player.is_object()) player = lib::Json::object();
    lib::Json& list = player[lib::numberToString(year)];
    if (!list.is_array()) list = lib::Json::array();
    return list;
}

void EpisodeAsks::add(std::uint32_t year, const std::vector<std::string>& friendIds) {
    if (m_player.empty() || friendIds.empty()) return;
    lib::Json& list = asked(year);
    for (const std::string& id : friendIds) {
        if (id.empty() || std::find(list.begin(), list.end(), lib::Json(id)) != list.end()) continue;
        list.push_back(id);
    }
    // The newest stand at the end: with 203 entries the first 3 go and 200 stay.
    if (list.size() > kMaxAskedPerYear) list.erase(list.begin(), list.end() - kMaxAskedPerYear);
    save();
}

bool EpisodeAsks::isAsked(std::uint32_t year, const std::string& friendId) const {
    const lib::Json* list = m_player.empty() ? nullptr : find(year);
    return list && !friendId.empty() && std::find(list->begin(), list->end(), lib::Json(friendId)) != list->end();
}

void EpisodeAsks::answered(std::uint32_t year, const std::string& friendId) {
    // Without this test asked would create an empty list for a year in which nobody was asked.
    if (!isAsked(year, friendId)) return;
    lib::Json& list = asked(year);
    list.erase(std::remove(list.begin(), list.end(), lib::Json(friendId)), list.end());
    save();
}

void EpisodeAsks::save() {
    if (!m_store.save()) log().warn("save: the episode asks could not be stored");
}

}  // namespace game
