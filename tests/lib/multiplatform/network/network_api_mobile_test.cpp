/*
 * Drives the mobile network check through a fake library whose connected, wifi and fails flags are
 * set per case, and compares both answers and the number of questions the library received.
 */
#include "lib/multiplatform/network/network_api_mobile.hpp"

#include <gtest/gtest.h>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/multiplatform/network/network_api_android.hpp"
#include "platform/vendor/network_info_fake.hpp"

namespace {

class NetworkAPIMobileTest : public testing_support::MultiplatformTest {
protected:
    platform::NetworkInfoFake m_net;
};

// Each question reaches the library at the moment it is asked: a change of network shows
// at once, and a missing or failing library is the offline answer.
TEST_F(NetworkAPIMobileTest, AsksThePlatformEachTime) {
    lib::NetworkAPIAndroid network(&m_net);
    struct Case {
        const char* name;
        bool connected, wifi, fails;
        bool isConnected, isWifi;
    };
    // Wi-Fi counts only while connected: the offline row sets wifi to true and still expects
    // false. In the last row both flags are true, yet the failure turns both answers to false.
    const Case cases[] = {{"cellular", true, false, false, true, false},
                          {"wifi", true, true, false, true, true},
                          {"offline", false, true, false, false, false},
                          {"library fails", true, true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_net.connected = c.connected;
        m_net.wifi = c.wifi;
        m_net.fails = c.fails;
        const int before = m_net.questions;
        EXPECT_EQ(network.isConnected(), c.isConnected);
        EXPECT_EQ(network.isConnectedWifi(), c.isWifi);
        // Two calls must cost exactly two questions, so a cached answer or a repeated query would
        // break the count.
        EXPECT_EQ(m_net.questions, before + 2);
    }
    EXPECT_TRUE(loggedHas("isConnected: failed"));

    lib::NetworkAPIMobile none(nullptr);
    EXPECT_FALSE(none.isConnected());
    EXPECT_FALSE(none.isConnectedWifi());
    EXPECT_TRUE(loggedHas("no network library"));
}

}
