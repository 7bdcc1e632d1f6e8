/*
 * Builds a numbered leaderboard, highest score first, from the loaded values of friends and the
 * player's own score. getRanking picks the cached list, an empty one or a fetch, and each ends in
 * answer, which cleans, sorts and numbers that list in place. Lists and entries are therefore
 * shared state: the positions one answer leaves are what the next compares with to find an
 * overtaken friend. checkChanges takes the same path with a forced load, then compares the scores
 * with the local store.
 */
#include "lib/minigames/model/mini_game_ranking.hpp"

#include <algorithm>
#include <cmath>

#include "lib/log/log.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/local_data.hpp"

namespace lib {

namespace {
Logger& logger() { return Log::use("MiniGameRanking"); }
constexpr const char* kStoreName = "ranking";
constexpr const char* kLoadFailed = "loadFriends error";

double toNumber(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        try {
            std::size_t used = 0;
            const double n = std::stod(value.get<std::string>(), &used);
            // The whole text must be a number: "12abc" stops after 2 of its 5 characters and gives
            // NaN, as does text on which stod throws.
            return used == value.get<std::string>().size() ? n : std::nan("");
        } catch (...) {
            return std::nan("");
        }
    }
    return std::nan("");
}
}

MiniGameRanking::MiniGameRanking(LoadFriends loadFriends, AccountGetter account, ClockMs nowMs)
    : m_loadFriends(std::move(loadFriends)),
      m_account(std::move(account)),
      m_nowMs(std::move(nowMs)),
      m_shared(std::make_unique<LocalData>(kStoreName)) {}

MiniGameRanking::~MiniGameRanking() { *m_alive = false; }

std::shared_ptr<FacebookRanking> MiniGameRanking::rankingOf(const Value& value) { return value.as<FacebookRanking>(); }

// Matches the id "me" or the account's own id; hasFacebookId is tested first because ownId may
// hold nothing to dereference.
std::shared_ptr<FacebookRankingItem> MiniGameRanking::getMyself(const FacebookRankingList& list) const {
    const std::optional<std::string>& ownId = m_account().facebookId;
    for (const auto& item : list) {
        if (!item || !item->friendRecord || !item->friendRecord->id) continue;
        const std::string& id = *item->friendRecord->id;
        if (id == "me" || (m_account().hasFacebookId() && id == *ownId)) return item;
    }
    return nullptr;
}

Promise MiniGameRanking::fetch(const std::string& field) {
    auto pending = m_deferreds.find(field);
    if (pending != m_deferreds.end()) return pending->second.promise();
    Deferred deferred;
    // Registered before the load starts, so that further calls for this field join its promise
    // instead of loading again.
    m_deferreds.emplace(field, deferred);
    // Expires with this object, so a reply arriving after its destruction returns before touching
    // a member.
    std::weak_ptr<bool> alive = m_alive;
    m_loadFriends(field).then(
        [this, alive, field, deferred](const Value& reply) -> Value {
            if (alive.expired()) return Value();
            auto list = std::make_shared<FacebookRankingList>();
            // The player's old entry object is carried over because answer needs its position; a
            // new one would start at 99 and look like a climb.
            if (auto cached = m_rankings.find(field); cached != m_rankings.end()) {
                if (auto myself = getMyself(*cached->second)) list->push_back(myself);
            }
            const Member& account = m_account();
            if (reply.isJson() && reply.json().is_object()) {
                for (const auto& [id, value] : reply.json().items()) {
                    auto who = account.getFacebookFriend(id);
                    if (!who) continue;  // neither the player nor a known friend
                    list->push_back(std::make_shared<FacebookRankingItem>(std::move(who), toNumber(value)));
                }
            } else {
                logger().warn("loadFriends: the reply is not a record, no friend ranked for", field);
            }
            m_rankings[field] = list;
            m_lastUpdate[field] = m_nowMs();
            // Removed before settling, so a listener that asks again does not join this finished
            // load.
            m_deferreds.erase(field);
            deferred.resolve(Value::object(list));
            return Value();
        },
        [this, alive, field, deferred](const Value&) -> Value {
            if (alive.expired()) return Value();
            // The previous list and its time stay, so a later call can still be answered from them
            // within its maxAge.
            m_deferreds.erase(field);
            deferred.reject(kLoadFailed);
            return Value();
        });
    return deferred.promise();
}

Promise MiniGameRanking::getRanking(const std::string& field, double myScore, double maxAge) {
    Promise listPromise = Promise::resolvedWith();
    if (!m_account().hasFacebookId()) {
        listPromise = Promise::resolvedWith(Value::object(std::make_shared<FacebookRankingList>()));
    } else {
        auto cached = m_rankings.find(field);
        auto updated = m_lastUpdate.find(field);
        // With the default maxAge a list 599999 ms old is reused and one 600000 ms old is loaded
        // again.
        if (maxAge > 0 && cached != m_rankings.end() && updated != m_lastUpdate.end() &&
            m_nowMs() - updated->second < maxAge) {
            auto& list = *cached->second;
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            listPromise = Promise::resolvedWith(Value::object(cached->second));
        } else {
            listPromise = fetch(field);
        }
    }
    std::weak_ptr<bool> alive = m_alive;
    return listPromise.then([this, alive, myScore](const Value& value) -> Value {
        if (alive.expired()) return Value();
        return answer(value.as<FacebookRankingList>(), myScore);
    });
}

Value MiniGameRanking::answer(const std::shared_ptr<FacebookRankingList>& list, double myScore) const {
    auto ranking = std::make_shared<FacebookRanking>(list ? list : std::make_shared<FacebookRankingList>());
    FacebookRankingList& entries = *ranking->ranking;
    // Nulls must go before the search and the sort, whose comparison dereferences both entries.
    entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
    if (!std::isnan(myScore)) {
        ranking->me = getMyself(entries);
        if (ranking->me) {
            ranking->me->score = myScore;
        } else {
            ranking->me = std::make_shared<FacebookRankingItem>(m_account().getFacebookFriend("me"), myScore);
            // This also adds the entry to the cached list when that is the one in use, so the next
            // answer finds it with its position.
            entries.push_back(ranking->me);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->score > b->score; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto number = static_cast<unsigned>(i + 1);
        // Compared before the position is overwritten. With friends at 80 and 60 and the player
        // third at 50, a new score of 70 sorts to 80, 70, 60: 3 is greater than 2, so the friend
        // at 60 is the one beaten. In last place nobody is below and none is set.
        if (entries[i] == ranking->me && ranking->me->position > number && i + 1 < entries.size()) {
            ranking->friendBeaten = entries[i + 1];
        }
        entries[i]->position = number;
    }
    return Value::object(ranking);
}

Promise MiniGameRanking::checkChanges(const std::string& field) {
    std::weak_ptr<bool> alive = m_alive;
    return getRanking(field, std::numeric_limits<double>::quiet_NaN(), 0)
        .then([this, alive, field](const Value& value) -> Value {
            if (alive.expired()) return Value();
            auto ranking = rankingOf(value);
            Json scores = Json::array();
            if (ranking) {
                for (const auto& item : *ranking->ranking) {
                    if (item) scores.push_back(item->score);
                }
            }
            Json& stored = m_shared->data;
            // Only the sorted scores count, not their owners: two friends swapping 80 and 60 still
            // give [80, 60], which is no change. A field not stored yet counts as changed.
            const bool same = stored.is_object() && stored.contains(field) && stored[field] == scores;
            if (same) return Promise::rejectedWith(false);
            stored[field] = scores;
            if (!m_shared->save()) logger().warn("checkChanges: the ranking store could not be written");
            return true;
        });
}

}
