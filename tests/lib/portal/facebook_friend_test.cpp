/*
 * Checks how a friend is read from a social network entry, printed, and stored and read back. The
 * entry uses names such as "uid" and "is_app_user", while storing goes through JSONUtils and the
 * object's own properties.
 */
#include "lib/portal/facebook_friend.hpp"

#include <gtest/gtest.h>

#include "lib/meta/json_utils.hpp"

namespace {

using lib::FacebookFriend;
using lib::Json;

TEST(FacebookFriend, FromTheSocialNetworksEntry) {
    FacebookFriend f(Json{{"uid", "1001"}, {"name", "Ana"}, {"picture", "http://pics/1001.jpg"}, {"is_app_user", 1}});
    EXPECT_EQ(f.id, "1001");
    EXPECT_EQ(f.name, "Ana");
    EXPECT_EQ(f.picture, "http://pics/1001.jpg");
    EXPECT_TRUE(f.isAppUser);
    EXPECT_FALSE(f.selected);
}

TEST(FacebookFriend, AppUserFlagIsATruthValue) {
    struct Case {
        const char* name;
        Json source;
        bool isAppUser;
    };
    // Having no source and having a source without the flag differ: the first leaves the default
    // true, the second sets false. Text counts as true when it is not empty.
    const Case cases[] = {
        {"no source at all keeps the default", nullptr, true}, {"a source without the flag", Json{{"uid", 12}}, false},
        {"false", Json{{"is_app_user", false}}, false},        {"zero", Json{{"is_app_user", 0}}, false},
        {"empty text", Json{{"is_app_user", ""}}, false},      {"null", Json{{"is_app_user", nullptr}}, false},
        {"true", Json{{"is_app_user", true}}, true},           {"a text", Json{{"is_app_user", "1"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FacebookFriend(c.source).isAppUser, c.isAppUser);
    }
}

TEST(FacebookFriend, TextFormNamesMissingValuesNull) {
    // The number 12 is accepted as an id and printed as text.
    EXPECT_EQ(FacebookFriend(Json{{"uid", 12}}).toString(), "[FacebookFriend id=12, name=null, isAppUser=false]");
    EXPECT_EQ(FacebookFriend().toString(), "[FacebookFriend id=null, name=null, isAppUser=true]");
}

TEST(FacebookFriend, StoreKeepsEverySixFields) {
    FacebookFriend f(Json{{"uid", "7"}, {"name", "Bo"}, {"is_app_user", true}});
    f.data = Json{{"score", 3}};
    f.selected = true;
    const Json stored = lib::JSONUtils::toJSONEveryProperty(f);
    // The picture was not set, yet it counts among the six, so unset fields are written too.
    EXPECT_EQ(stored.size(), 6u);

    FacebookFriend back;
    // Going through text shows that the stored form survives being saved, including the unset
    // picture.
    lib::JSONUtils::fromJSON(back, Json::parse(stored.dump()));
    EXPECT_EQ(back.id, "7");
    EXPECT_EQ(back.name, "Bo");
    EXPECT_FALSE(back.picture);
    EXPECT_TRUE(back.isAppUser);
    EXPECT_EQ(back.data, f.data);
    EXPECT_TRUE(back.selected);
}

}
