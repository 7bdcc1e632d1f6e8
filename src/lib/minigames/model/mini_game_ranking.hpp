#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/promise/promise.hpp"

namespace lib {

class LocalData;
class Member;

// Friends' leaderboards of one saved-data field ("unlockedLevel", "arcadeHighScore",
// "highScores[<level>]"): the server's values of the player's friends, cached per field for
// ten minutes, with the player's own value added, sorted and numbered, and the friend just
// overtaken noticed. checkChanges compares a field's leaderboard with the one last seen, kept
// in the local store "ranking". A field has at most one fetch at a time; calls while it runs
// share its list. The game object owns one per boot.
class MiniGameRanking {
public:
    static constexpr double UPDATE_DELAY = 600000;

    // Asks the server for a field's values: a promise of a record of social id to value.
    using LoadFriends = std::function<Promise(const std::string& field)>;
    using ClockMs = std::function<double()>;
    using AccountGetter = std::function<const Member&()>;

    MiniGameRanking(LoadFriends loadFriends, AccountGetter account, ClockMs nowMs);
    ~MiniGameRanking();

    // Settles with a shared FacebookRanking (Value::object); NaN for no own value; maxAge 0
    // forces a fetch (or joins the one running). Rejected with "loadFriends error".
    Promise getRanking(const std::string& field, double myScore = std::numeric_limits<double>::quiet_NaN(),
                       double maxAge = UPDATE_DELAY);
    // Fulfilled with true (and stored) when the field's scores differ from the stored ones;
    // rejected with false when they are the same, or with the fetch's reason.
    Promise checkChanges(const std::string& field);

    // The FacebookRanking a settled getRanking carries.
    static std::shared_ptr<FacebookRanking> rankingOf(const Value& value);

private:
    std::shared_ptr<FacebookRankingItem> getMyself(const FacebookRankingList& list) const;
    Promise fetch(const std::string& field);
    Value answer(const std::shared_ptr<FacebookRankingList>& list, double myScore) const;

    LoadFriends m_loadFriends;
    AccountGetter m_account;
    ClockMs m_nowMs;
    std::map<std::string, double> m_lastUpdate;
    std::map<std::string, std::shared_ptr<FacebookRankingList>> m_rankings;
    std::map<std::string, Deferred> m_deferreds;
    std::unique_ptr<LocalData> m_shared;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
