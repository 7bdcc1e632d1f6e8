#pragma once
#include "lib/multiplatform/facebook/facebook_api_mobile.hpp"

namespace lib {

// The Android build's social network: the phone's client as it is. The start-up builds it
// with the SDK and the social application id (a setting, empty by default).
class FacebookAPIAndroid : public FacebookAPIMobile {
public:
    using FacebookAPIMobile::FacebookAPIMobile;
};

}
