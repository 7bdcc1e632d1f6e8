// The desktop start-up as the app runs it, booted headless by the session: the desktop's
// platform services in the hub, and the hooks the app hands in reached by the game.
#include <gtest/gtest.h>

#include "lib/multiplatform/device/device_api.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/network/network_api.hpp"
#include "support/game/game_session.hpp"

namespace {

using testing_support::GameSession;

TEST(DesktopStartUpE2E, BootsTheDesktopServicesAndReachesTheAppHooks) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    lib::ExternalAPI& hub = s.main().external();
    ASSERT_TRUE(hub.device && hub.network && hub.config);
    EXPECT_EQ(hub.device->type().value_or(""), "desktop");
    EXPECT_FALSE(hub.device->isTactile());
    EXPECT_TRUE(hub.device->canExit());
    EXPECT_TRUE(hub.network->isConnected());
    EXPECT_EQ(s.main().gameObject().quality(), 2) << "a desktop screen plays at the best quality";
    EXPECT_TRUE(s.main().backgroundBitmapData) << "the packaged background stands behind the splash";

    s.main().goUrl("https://fans.zelmo.example/");
    EXPECT_EQ(s.openedUrls(), std::vector<std::string>{"https://fans.zelmo.example/"});
    hub.device->exit();
    EXPECT_EQ(s.quitRequests(), 1);
    s.main().reboot();
    s.wait(0.5);
    EXPECT_EQ(s.rebootRequests(), 1) << "a reboot runs the boot handler the start-up was given";
}

}
