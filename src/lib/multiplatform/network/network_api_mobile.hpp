#pragma once
#include "lib/multiplatform/network/network_api.hpp"

namespace platform {
class NetworkInfo;
}

namespace lib {

// A phone's network state: each question goes to the platform's network-information library
// at the moment it is asked. `info` is that library (not owned, outlives this); null where
// the platform has none. A missing or failing library is logged and answers false, the
// offline road every caller already takes.
class NetworkAPIMobile : public NetworkAPI {
public:
    explicit NetworkAPIMobile(platform::NetworkInfo* info);

    bool isConnected() const override;
    bool isConnectedWifi() const override;

private:
    platform::NetworkInfo* m_info;
};

}
