#pragma once
#include <stdexcept>

#include "platform/vendor/network_info.hpp"

namespace platform {

// A network whose state the test sets (online, on Wi-Fi), or whose library fails; it
// counts the questions, so a test can see that none is answered from a cache.
class NetworkInfoFake final : public NetworkInfo {
public:
    bool connected = true;
    bool wifi = false;
    bool fails = false;
    int questions = 0;

    bool isConnected() override {
        ++questions;
        if (fails) throw std::runtime_error("network library missing");
        return connected;
    }
    bool isConnectedWifi() override {
        ++questions;
        if (fails) throw std::runtime_error("network library missing");
        return connected && wifi;
    }
};

}
