/*
 * Runs the stand-alone server client, which has no REST address, and checks that it connects,
 * saves and reloads from local storage alone. LocalBoot can throw away the client and the account
 * and boot again over the same storage, so whatever returns was really stored. The recording HTTP
 * sender must stay empty throughout.
 */
#include "lib/minigames/mini_game_server_local.hpp"

#include <gtest/gtest.h>

#include "lib/portal/member.hpp"
#include "server_fixture.hpp"

using lib::Json;
using lib::MiniGameServerLocal;
using lib::Promise;
using testing_support::FakeGame;
using testing_support::ManualLoop;
using testing_support::ScriptedHttpSender;
using testing_support::TempStorage;

namespace {

struct LocalBoot {
    ManualLoop loop;  // first: the storage folder is a setting of the loop
    TempStorage storage;
    ScriptedHttpSender sender;  // would record any request; none may go out
    FakeGame game;
    // Declared last and so destroyed first, while the game, sender, storage and loop it was booted
    // with still exist.
    std::unique_ptr<lib::MiniGameServer> client;

    LocalBoot() { restart(); }
    void restart() {
        // Both are dropped before the new boot, the client ahead of the account. No state in
        // memory is left that could pass for stored state.
        client.reset();
        game.account.reset();
        // No REST address: the stand-alone game.
        client = testing_support::bootClient(game, std::make_unique<MiniGameServerLocal>(), "");
    }
};

}

TEST(MiniGameServerLocal, PlaysWithoutAServerAndLosesNothingAcrossRestarts) {
    LocalBoot b;
    b.game.network->connected = false;
    Promise connected = b.client->connection();
    b.loop.drain();
    ASSERT_TRUE(connected.isFulfilled());
    EXPECT_EQ(b.game.account->memberId, 1);

    b.game.account->data = Json{{"lives", 5}, {"level", 3}};
    ASSERT_TRUE(b.client->addAction("/level/start", Json{{"level", 3}}));
    Promise saved = b.client->save();
    Promise friends = b.client->loadFriends("unlockedLevel");
    b.loop.drain();
    EXPECT_TRUE(saved.isFulfilled());
    // Without a server the friends request is fulfilled with a bare true, not with a list.
    EXPECT_EQ(friends.result().json(), Json(true));
    EXPECT_TRUE(b.sender.calls.empty());

    b.restart();
    // The account is back before connection() is called again, and the queued action comes with
    // it.
    ASSERT_TRUE(b.game.account);
    EXPECT_EQ(b.game.account->memberId, 1);
    EXPECT_EQ(b.game.account->data, Json({{"lives", 5}, {"level", 3}}));
    EXPECT_EQ(b.game.account->actions.size(), 1u);

    int infoChanged = 0;
    b.game.account->signalInfoChanged.add([&] { ++infoChanged; });
    Promise reloaded = b.client->reload(true);
    b.loop.drain();
    EXPECT_EQ(reloaded.result().json(), Json({{"lives", 5}, {"level", 3}}));
    // A reload announces the account change once, even though the data is equal to what was there.
    EXPECT_EQ(infoChanged, 1);
    EXPECT_TRUE(b.sender.calls.empty());
}

TEST(MiniGameServerLocal, SaveThatCannotBeStoredIsRejected) {
    LocalBoot b;
    b.client->connection();
    // Makes the write step of an atomic file write fail. It is installed after boot and
    // connection, so the save is what meets it.
    platform::setAtomicWriteFaultForTesting(
        [](platform::AtomicWriteStep s) { return s == platform::AtomicWriteStep::Write; });
    Promise saved = b.client->save();
    b.loop.drain();
    ASSERT_TRUE(saved.isRejected());
    // The rejection carries an object with a message, not a bare text.
    EXPECT_EQ(saved.result().json(), Json({{"message", MiniGameServerLocal::kLocalSaveFailed}}));
}
