#pragma once
#include "lib/multiplatform/network/network_api.hpp"

namespace lib {

// The desktop build reports itself online; a request that then fails takes its own failure
// road. The link counts as Wi-Fi: a desktop line is not metered, so the social cache may be
// refreshed as often as on a phone's Wi-Fi.
class NetworkAPIDesktop : public NetworkAPI {
public:
    bool isConnected() const override { return true; }
    bool isConnectedWifi() const override { return true; }
};

}
