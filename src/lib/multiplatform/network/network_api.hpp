#pragma once
#include "lib/multiplatform/external_base_api.hpp"

namespace lib {

// Whether the device is online. The base answers as a machine without a network, so every
// caller takes its offline road (packaged configuration, "network.notConnected"); variants
// ask the platform at the moment of each question and keep no state.
class NetworkAPI : public ExternalBaseAPI {
public:
    virtual bool isConnected() const { return false; }
    virtual bool isConnectedWifi() const { return false; }
};

}
