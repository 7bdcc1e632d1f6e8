/*
 * Checks which account attributes are stored, which are accepted from a reply, and how bad values
 * and friend lookups are handled. Reading and writing are not symmetrical: fromJSON takes session
 * fields such as sid and rights, but toJSON leaves them out. The round trip therefore sets both
 * kinds and expects the session fields to come back at their defaults.
 */
#include "lib/portal/member.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "lib/meta/json_utils.hpp"

namespace {

using lib::Json;
using lib::JSONUtils;
using lib::Member;

TEST(AccountMember, NewAccountDefaults) {
    Member m;
    EXPECT_EQ(m.memberId, 0);
    EXPECT_EQ(m.premium, 0u);
    EXPECT_FALSE(m.isPayer);
    EXPECT_FALSE(m.facebookId);
    EXPECT_TRUE(m.actions.is_array() && m.actions.empty());
    EXPECT_EQ(m.data, Json::object());
    // NaN marks data that was not saved yet. It is unequal even to itself, so it needs isnan and
    // not a comparison.
    EXPECT_TRUE(std::isnan(m.dataSaveDate));
    ASSERT_TRUE(m.language);
    EXPECT_EQ(m.language->size(), 2u);
}

TEST(AccountMember, StoresTheElevenAttributesInOrder) {
    Member m;
    m.sid = "session";
    m.facebookAuth = "token";
    m.c = "key";
    m.memberId = 42;
    m.premium = 9;
    m.rights = 3;
    m.source = "ads";
    m.facebookVerified = true;
    m.facebookId = "100";
    // Friends and actions are filled so that their absence after reading means something. Friends
    // are missing from the stored keys, whereas actions are written but not restored by fromJSON.
    m.facebookFriends.push_back(std::make_shared<lib::FacebookFriend>(Json{{"uid", "7"}}));
    m.actions.push_back(Json{{"action", "/log"}});
    m.data = Json{{"lives", 3}};
    m.language = "fr";

    const Json stored = JSONUtils::toJSON(m);
    std::vector<std::string> keys;
    // The order can be compared because Json yields the keys in the order they were written, which
    // is not alphabetical.
    for (const auto& [key, value] : stored.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"c", "memberId", "pseudo", "premium", "isPayer", "facebookId", "actions",
                                              "oldData", "data", "dataSaveDate", "language"}));

    Member back;
    JSONUtils::fromJSON(back, Json::parse(stored.dump()));
    EXPECT_EQ(back.c, "key");
    EXPECT_EQ(back.memberId, 42);
    EXPECT_EQ(back.premium, 9u);
    EXPECT_EQ(back.facebookId, "100");
    EXPECT_EQ(back.data, m.data);
    EXPECT_EQ(back.language, "fr");
    EXPECT_TRUE(std::isnan(back.dataSaveDate));
    // Never stored: the session, the token, what only the server hands out, the friends.
    EXPECT_FALSE(back.sid);
    EXPECT_FALSE(back.facebookAuth);
    EXPECT_EQ(back.rights, 0u);
    EXPECT_FALSE(back.source);
    EXPECT_FALSE(back.facebookVerified);
    EXPECT_TRUE(back.facebookFriends.empty());
    // The queue is the reader's caller's to put back.
    EXPECT_TRUE(back.actions.empty());
}

TEST(AccountMember, ReplyFillsTheSessionFields) {
    Member m;
    JSONUtils::fromJSON(m, Json{{"sid", "s1"}, {"rights", 2}, {"source", "web"}, {"facebookVerified", true}});
    EXPECT_EQ(m.sid, "s1");
    EXPECT_EQ(m.rights, 2u);
    EXPECT_EQ(m.source, "web");
    EXPECT_TRUE(m.facebookVerified);
}

TEST(AccountMember, CorruptBalanceReadsAsZero) {
    for (const Json& bad : {Json(-5), Json("lots"), Json(-0.5)}) {
        SCOPED_TRACE(bad.dump());
        Member m;
        // Starting from 12 shows that a bad value overwrites the balance with 0 and does not leave
        // the old one. The field is unsigned, so a plain conversion of -5 would give a huge
        // balance.
        m.premium = 12;
        JSONUtils::fromJSON(m, Json{{"premium", bad}});
        EXPECT_EQ(m.premium, 0u);
    }
}

TEST(AccountMember, FindsFriendsAndThePlayer) {
    Member guest;
    // The name "me" finds the player even without a linked account. The entry then has no id, and
    // other ids find nothing.
    auto me = guest.getFacebookFriend("me");
    ASSERT_TRUE(me);
    EXPECT_FALSE(me->id);
    EXPECT_EQ(me->name, "me");
    EXPECT_TRUE(me->isAppUser);
    EXPECT_EQ(guest.getFacebookFriend("7"), nullptr);

    Member m;
    m.facebookId = "100";
    auto ana = std::make_shared<lib::FacebookFriend>(Json{{"uid", "7"}, {"name", "Ana"}});
    // The empty entry comes first, so the search must step over it to reach Ana. The returned
    // pointer is the list's own object, not a copy.
    m.facebookFriends = {nullptr, ana};
    EXPECT_EQ(m.getFacebookFriend("7"), ana);
    EXPECT_EQ(m.getFacebookFriend("8"), nullptr);
    // The player's own id is not in the list. It gives the same kind of entry as "me", now
    // carrying the id.
    auto self = m.getFacebookFriend("100");
    ASSERT_TRUE(self);
    EXPECT_EQ(self->id, "100");
    EXPECT_EQ(self->name, "me");
    EXPECT_EQ(m.getFacebookFriend("me")->id, "100");
}

}
