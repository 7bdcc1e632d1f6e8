#pragma once

namespace lib {

// Root of every member of the services hub. dispose() releases what a member holds; the
// base holds nothing.
class ExternalBaseAPI {
public:
    virtual ~ExternalBaseAPI() = default;
    virtual void dispose() {}
};

}  // namespace lib
