/*
 * Drives the friends' ranking with hand-made answers and a hand-set clock, so each case controls
 * when a fetch ends and how old the cached list is. A call to the ranking adds an entry to
 * `requests`, the test settles that entry by index, and draining the loop lets the waiting
 * promises settle. The cases cover a guest, shared and stale fetches, the friend just overtaken, a
 * failed fetch and the comparison with stored scores. Index order matters: an answer goes to the
 * n-th request made in that world, whatever field it was for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../server_fixture.hpp"
#include "lib/minigames/model/mini_game_ranking.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/local_data.hpp"

using namespace lib;

namespace {
// The server's friend values on a deferred per request, so a test decides when each lands.
struct RankingWorld {
    testing_support::ManualLoop loop;
    testing_support::TempStorage storage;  // after the loop: the storage folder is its setting
    Member account;
    double nowMs = 1'000'000;
    std::vector<std::pair<std::string, Deferred>> requests;
    // Declared after `requests`, `account` and `nowMs` because its callbacks read them through
    // `this`. A copied or moved world would leave those callbacks pointing at the old one.
    MiniGameRanking ranking{[this](const std::string& field) {
                                requests.emplace_back(field, Deferred());
                                return requests.back().second.promise();
                            },
                            [this]() -> const Member& { return account; }, [this] { return nowMs; }};

    RankingWorld() {
        account.facebookId = "100";
        // These ids are the keys an answer must use to count for a friend; a value under another
        // id finds nobody.
        for (auto [id, name] : {std::pair{"1", "Ana"}, {"2", "Bea"}, {"3", "Cris"}}) {
            auto f = std::make_shared<FacebookFriend>();
            f->id = id;
            f->name = name;
            account.facebookFriends.push_back(f);
        }
    }
    // `at` throws when request `i` was never made, so a missing fetch fails the test loudly. The
    // drain is needed because the promises waiting on the answer settle on the loop.
    void answer(std::size_t i, Json values) {
        requests.at(i).second.resolve(std::move(values));
        loop.drain();
    }
    std::shared_ptr<FacebookRanking> get(const Promise& p) {
        loop.drain();
        return MiniGameRanking::rankingOf(p.result());
    }
    std::vector<double> scores(const FacebookRanking& r) {
        std::vector<double> out;
        for (auto& item : *r.ranking) out.push_back(item->score);
        return out;
    }
};
}

TEST(MiniGameRanking, GuestGetsOnlyTheirOwnEntryWithoutAFetch) {
    RankingWorld w;
    // Without a linked id there are no friends to ask about, so the player's 500 stands alone at
    // position 1 and nothing is requested.
    w.account.facebookId.reset();
    auto r = w.get(w.ranking.getRanking("unlockedLevel", 500));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->ranking->size(), 1u);
    EXPECT_EQ(r->me->position, 1u);
    EXPECT_EQ(r->me->score, 500);
    EXPECT_EQ(r->me->friendRecord->name, "me");
    EXPECT_FALSE(r->friendBeaten);
    EXPECT_TRUE(w.requests.empty());
}

TEST(MiniGameRanking, CallsDuringAFetchShareItAndUnknownIdsAreDropped) {
    RankingWorld w;
    Promise a = w.ranking.getRanking("unlockedLevel");
    // NAN means no score for the player, so the list holds friends and no entry of their own.
    Promise b = w.ranking.getRanking("unlockedLevel", NAN, 0);  // maxAge 0 joins the running fetch
    w.loop.drain();
    ASSERT_EQ(w.requests.size(), 1u);
    // The text "700" is read as the number 700, and id "77" matches no friend. Friend "3" has no
    // value and is left out too, which gives 900 and 700.
    w.answer(0, {{"1", 900}, {"2", "700"}, {"77", 5}});
    auto ra = w.get(a), rb = w.get(b);
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->ranking, rb->ranking) << "answers share the cached list";
    EXPECT_EQ(w.scores(*ra), (std::vector<double>{900, 700}));

    // A fresh cache with view padding (nulls) is reused without them and without a fetch.
    ra->ranking->push_back(nullptr);
    auto again = w.get(w.ranking.getRanking("unlockedLevel"));
    EXPECT_EQ(again->ranking->size(), 2u);
    EXPECT_EQ(w.requests.size(), 1u);
    // The age is now exactly the limit, so the boundary itself already counts as stale.
    w.nowMs += MiniGameRanking::UPDATE_DELAY;
    w.ranking.getRanking("unlockedLevel");
    w.loop.drain();
    EXPECT_EQ(w.requests.size(), 2u) << "ten minutes on, the list is fetched again";
}

TEST(MiniGameRanking, FriendBeatenWhenThePlayerMovesUp) {
    RankingWorld w;
    // 500 lies below 900, 700 and 600, hence position 4 with nobody underneath.
    Promise first = w.ranking.getRanking("unlockedLevel", 500);
    w.loop.drain();
    w.answer(0, {{"1", 900}, {"2", 700}, {"3", 600}});
    auto r1 = w.get(first);
    EXPECT_EQ(r1->me->position, 4u);
    EXPECT_EQ(r1->friendBeaten, nullptr) << "placed last: nobody beaten";

    // The clock has not moved, so a maximum age of 0 is what forces the second request. 800 fits
    // between 900 and 700: the player goes from 4 to 2, and the friend beaten is the one now
    // directly below, with 700.
    Promise second = w.ranking.getRanking("unlockedLevel", 800, 0);
    w.loop.drain();
    w.answer(1, {{"1", 900}, {"2", 700}, {"3", 600}});
    auto r2 = w.get(second);
    EXPECT_EQ(r2->me->position, 2u);
    ASSERT_TRUE(r2->friendBeaten);
    EXPECT_EQ(r2->friendBeaten->score, 700);

    Promise top = w.ranking.getRanking("arcadeHighScore", 1000);
    w.loop.drain();
    w.answer(2, {{"1", 900}, {"2", 700}});
    auto r3 = w.get(top);
    ASSERT_TRUE(r3->friendBeaten) << "a new entry (position 99) placed first beats the second";
    EXPECT_EQ(r3->friendBeaten->score, 900);
}

TEST(MiniGameRanking, FailedFetchRejectsAndTheNextCallTriesAgain) {
    RankingWorld w;
    Promise p = w.ranking.getRanking("unlockedLevel");
    w.loop.drain();
    // Rejected directly, since `answer` can only resolve. The caller sees the ranking's own
    // message rather than this reason, and the failure is not kept as a cached result.
    w.requests[0].second.reject("request.failed");
    w.loop.drain();
    ASSERT_TRUE(p.isRejected());
    EXPECT_EQ(p.result().str(), "loadFriends error");
    w.ranking.getRanking("unlockedLevel");
    w.loop.drain();
    EXPECT_EQ(w.requests.size(), 2u);
}

TEST(MiniGameRanking, CheckChangesComparesWithTheStoredScores) {
    RankingWorld w;
    auto check = [&](Json values) {
        Promise p = w.ranking.checkChanges("unlockedLevel");
        w.loop.drain();
        // Each check makes a fetch of its own, so the last request is the one to answer. The
        // promise has settled by the time it is returned.
        w.answer(w.requests.size() - 1, std::move(values));
        return p;
    };
    Promise changed = check({{"1", 9}, {"2", 7}});
    EXPECT_TRUE(changed.isFulfilled());
    EXPECT_EQ(LocalData("ranking").data["unlockedLevel"], (Json{9, 7}));
    // The same two scores again are no change, which is reported as a rejection with false. A
    // third score then makes the list longer than the stored one and counts as a change.
    Promise same = check({{"2", 7}, {"1", 9}});
    ASSERT_TRUE(same.isRejected());
    EXPECT_EQ(same.result().json(), false);
    Promise longer = check({{"1", 9}, {"2", 7}, {"3", 1}});
    EXPECT_TRUE(longer.isFulfilled());
}
