#include "lib/minigames/mini_game.hpp"

#include <gtest/gtest.h>

#include "lib/minigames/mini_game_server_local.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "server_fixture.hpp"
#include "support/fake_app_stage.hpp"

using lib::Json;
using lib::MiniGame;
using lib::Promise;

namespace {

struct Boot {
    testing_support::ManualLoop loop;
    testing_support::TempStorage storage;  // after the loop: the storage folder is its setting
    testing_support::FakeAppStage stage;
    MiniGame game{"1.0", stage};
};

}

TEST(MiniGame, OwnsTheOneAccountRecordTheClientFills) {
    Boot b;
    EXPECT_EQ(b.game.member(), nullptr);
    b.game.config()["sharedVersion"] = 3;
    ASSERT_TRUE(b.game.init().isFulfilled());
    ASSERT_NE(b.game.server, nullptr);
    EXPECT_EQ(b.game.server->game, &b.game);
    Promise connected = b.game.server->connection();
    b.loop.drain();
    ASSERT_TRUE(connected.isFulfilled());
    ASSERT_NE(b.game.member(), nullptr);
    EXPECT_EQ(&b.game.account(), b.game.member().get());
    EXPECT_EQ(b.game.account().memberId, 1);

    Promise saved = b.game.save(Json{{"level", 4}});
    b.loop.drain();
    EXPECT_TRUE(saved.isFulfilled());
    EXPECT_EQ(b.game.load(), Json({{"level", 4}}));
    // A null argument keeps the data; an empty record is stored all the same (and reported).
    // Each settles once the store is on the disk.
    Promise stored = b.game.localSave();
    b.loop.drain();
    EXPECT_TRUE(stored.isFulfilled());
    EXPECT_EQ(b.game.load(), Json({{"level", 4}}));
    Promise storedEmpty = b.game.localSave(Json::object());
    b.loop.drain();
    EXPECT_TRUE(storedEmpty.isFulfilled());
    EXPECT_EQ(b.game.load(), Json::object());
    // Without network the report does not go out, so nothing counts as reported.
    EXPECT_FALSE(b.game.reported);
}

TEST(MiniGame, SavingBeforeInitIsRejectedAndRebootNeedsAHandler) {
    Boot b;
    Promise saved = b.game.save(Json{{"level", 1}});
    ASSERT_TRUE(saved.isRejected());
    EXPECT_EQ(saved.result().json(), Json({{"message", MiniGame::kNotInitialised}}));
    EXPECT_TRUE(b.game.localSave().isRejected());

    b.game.reboot();  // no handler: only the error line
    int boots = 0;
    b.game.bootHandler = [&] { ++boots; };
    b.game.reboot();
    EXPECT_EQ(boots, 1);
    EXPECT_TRUE(b.game.isValidLang("en"));
    EXPECT_FALSE(b.game.isValidLang("fr"));
}
