#pragma once

namespace lib {

// Root of every pluggable vendor back-end (ads, videos, offerwall, analytics, achievements).
// Owned by the hub member it is registered with, which disposes it in its own dispose().
class ExternalBaseService {
public:
    virtual ~ExternalBaseService() = default;
    virtual void dispose() {}
};

}
