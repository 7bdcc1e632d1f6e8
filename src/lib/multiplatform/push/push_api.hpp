#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// Push messages and local notifications. This base is a device without push messaging:
// register() rejects "abstract" and notifications are not scheduled.
class PushAPI : public ExternalBaseAPI {
public:
    // Gets the parameters of a notification that opened the app.
    using Handler = std::function<void(const Json& parameters)>;

    // The device's push token, or a rejection.
    virtual Promise registerPush(Handler handler);
    // `time`: delay in ms from now.
    virtual void sendLocalNotification(std::int32_t notificationId, const std::string& title,
                                       const std::string& message, std::int32_t time);
    virtual void cancelLocalNotification(std::int32_t notificationId);
};

}
