#pragma once

namespace lib {

// Root of every member of the services hub (device, network, payments, ...). Owned by the
// hub; dispose() releases what a member holds and is called once, by the hub's dispose().
// A subclass overrides it, releases its own things and then calls its parent's.
class ExternalBaseAPI {
public:
    virtual ~ExternalBaseAPI() = default;
    virtual void dispose() {}
};

}
