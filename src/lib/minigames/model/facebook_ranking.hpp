#pragma once
#include <memory>
#include <vector>

namespace lib {

class FacebookFriend;

// One entry of a friends' leaderboard: who, where (from 1; a new entry starts at 99) and the
// value of the ranked field.
struct FacebookRankingItem {
    FacebookRankingItem(std::shared_ptr<FacebookFriend> who, double value)
        : friendRecord(std::move(who)), score(value) {}

    std::shared_ptr<FacebookFriend> friendRecord;  // the player's own entry holds a friend named "me"
    unsigned position = 99;
    double score = 0;
};

using FacebookRankingList = std::vector<std::shared_ptr<FacebookRankingItem>>;

// One answer of the rankings: the sorted list (the cache's own list, shared by later answers
// of the same field; views may append null entries to fill empty slots), the player's entry,
// and the friend just overtaken when the player moved up.
struct FacebookRanking {
    explicit FacebookRanking(std::shared_ptr<FacebookRankingList> list) : ranking(std::move(list)) {}

    std::shared_ptr<FacebookRankingList> ranking;
    std::shared_ptr<FacebookRankingItem> me;
    std::shared_ptr<FacebookRankingItem> friendBeaten;
};

}
