#pragma once
// A friend's entry in a ranking, for the dialogs that list them.
#include <memory>
#include <string>

#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/portal/facebook_friend.hpp"

namespace testing_support {

inline std::shared_ptr<lib::FacebookRankingItem> rankingEntry(const std::string& name, double score,
                                                              unsigned position) {
    auto who = std::make_shared<lib::FacebookFriend>();
    who->id = name;
    who->name = name;
    auto item = std::make_shared<lib::FacebookRankingItem>(who, score);
    item->position = position;
    return item;
}

}
