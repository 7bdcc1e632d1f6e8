/*
 * Pins the fixed answers: the base class reports offline to both questions, the desktop class
 * online to both.
 */
#include "lib/multiplatform/network/network_api.hpp"

#include <gtest/gtest.h>

#include "lib/multiplatform/network/network_api_desktop.hpp"

namespace {

TEST(NetworkAPI, BaseIsOfflineAndDesktopOnline) {
    lib::NetworkAPI base;
    EXPECT_FALSE(base.isConnected());
    EXPECT_FALSE(base.isConnectedWifi());
    lib::NetworkAPIDesktop desktop;
    EXPECT_TRUE(desktop.isConnected());
    EXPECT_TRUE(desktop.isConnectedWifi());
}

}
