#pragma once
#include <string>

#include "lib/utils/json.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class TapJoySdk;
}

namespace lib {

// The one connection to the Tapjoy offerwall and video network, shared by its offerwall and
// video services (each holds it by shared_ptr; it goes with the last of them). The
// connection is requested at construction with the application id and secret key (settings;
// with either empty nothing is requested, and the secret is never logged). `instance()` is
// the connected library, null until signalConnectSucceeded; then signalReady. `sdk` is not
// owned and outlives this; the connection listeners go with it.
class TapJoy {
public:
    TapJoy(platform::TapJoySdk* sdk, const std::string& appId, const std::string& secretKey, Json flags = nullptr);
    ~TapJoy();
    TapJoy(const TapJoy&) = delete;
    TapJoy& operator=(const TapJoy&) = delete;

    platform::TapJoySdk* instance() const { return m_instance; }

    platform::Signal<> signalReady;

private:
    void connectSucceeded();
    void connectFailed();
    void detach();

    platform::TapJoySdk* m_sdk = nullptr;
    platform::TapJoySdk* m_instance = nullptr;
    platform::SignalConnection m_onSucceeded = 0;
    platform::SignalConnection m_onFailed = 0;
};

}
