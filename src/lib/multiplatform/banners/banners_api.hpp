#pragma once
#include "lib/multiplatform/external_base_api.hpp"

namespace lib {

// The place of banner ads; this build shows none, so both operations do nothing.
class BannersAPI : public ExternalBaseAPI {
public:
    virtual void insert() {}
    virtual void remove() {}
};

}
