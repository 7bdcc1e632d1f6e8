/*
 * Runs phoneStartUp on a real MiniGame with the fixture's phone libraries, and checks what the
 * game object and the SDK hold afterwards, both when start-up succeeds and when it is refused.
 */
#include "game/phone_start_up.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_server_local.hpp"
#include "lib/multiplatform/phone_hub_fixture.hpp"

namespace {

using lib::Json;

class PhoneStartUpTest : public testing_support::PhoneHubTest {};

TEST_F(PhoneStartUpTest, TheGameObjectGetsThePhonesHubAndTheRestAddress) {
    lib::MiniGame game("1.5", m_stage);
    // An empty handler is enough, but without one phoneStartUp throws.
    game.bootHandler = [] {};
    game::phoneStartUp(game, libraries(),
                       lib::PhoneKeys::read(Json{{"facebookAppId", "app1"}, {"restUrl", "https://rest.example/rest"}}),
                       {});
    EXPECT_EQ(game.external().device->type(), "playstore");
    EXPECT_EQ(m_sdk.appId, "app1");
    EXPECT_EQ(game.config()["restUrl"], "https://rest.example/rest");
    ASSERT_TRUE(game.server);
    EXPECT_FALSE(dynamic_cast<lib::MiniGameServerLocal*>(game.server.get()));  // the game server's client
}

TEST_F(PhoneStartUpTest, AGameObjectWithoutBootHandlerIsRefused) {
    lib::MiniGame game("1.5", m_stage);
    // Taken before the call, so the comparison at the end can show that the refusal left the same
    // hub in place. The empty app id shows that the SDK was not started either.
    const lib::ExternalAPI* before = &game.external();
    try {
        game::phoneStartUp(game, libraries(), lib::PhoneKeys{}, {});
        FAIL() << "accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "MiniGame.boot cannot be null");
    }
    EXPECT_EQ(&game.external(), before);
    EXPECT_TRUE(m_sdk.appId.empty());
}

}
