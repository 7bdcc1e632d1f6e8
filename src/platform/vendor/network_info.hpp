#pragma once

namespace platform {

// The phone platform's network-information library as the network member asks it: whether
// the device has a connection, and whether that connection is Wi-Fi. Every question goes to
// the platform at the moment it is asked; nothing is cached. This base is a device without
// a network. Calls may throw where the library is missing; the caller guards them.
class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;
    virtual bool isConnected() { return false; }
    virtual bool isConnectedWifi() { return false; }
};

}
