#pragma once
#include "lib/multiplatform/push/push_api_mobile.hpp"

namespace lib {

// The Android build's push member, built with the game's push-messaging sender id (a
// setting; empty by default, so an unconfigured build registers nothing useful).
class PushAPIAndroid : public PushAPIMobile {
public:
    PushAPIAndroid(platform::PushMessaging* push, std::string senderId) : PushAPIMobile(push, std::move(senderId)) {}
};

}
