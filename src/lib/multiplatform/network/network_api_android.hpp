#pragma once
#include "lib/multiplatform/network/network_api_mobile.hpp"

namespace lib {

// The Android build's network member: the phone's answers, from Android's network state.
// The start-up builds it with the platform's network library.
class NetworkAPIAndroid : public NetworkAPIMobile {
public:
    explicit NetworkAPIAndroid(platform::NetworkInfo* info = nullptr) : NetworkAPIMobile(info) {}
};

}
