#pragma once
#include <cstdint>
#include <string>

#include "platform/signals/signal.hpp"

namespace platform {

// The phone platform's push-messaging library as the push member uses it: the support
// test, registration with a sender id, local notifications by id, and three events:
//   signalTokenReceived(token)       permission given; the token is empty when none came
//   signalRefused()                  the user or the system refused
//   signalNotificationOpened(json)   the app was opened from a notification; the
//                                    message's JSON text (empty when the event had none)
// This base is a device without push messaging: unsupported, and no event ever comes.
// Calls may throw where the library fails; the caller guards them.
class PushMessaging {
public:
    virtual ~PushMessaging() = default;

    virtual bool isSupported() { return false; }
    virtual void registerForPush(const std::string& senderId) { (void)senderId; }
    // `dueSeconds`: whole seconds since the epoch; shown once, never repeated.
    virtual void sendLocalNotification(std::int32_t id, const std::string& title, const std::string& message,
                                       std::int64_t dueSeconds) {
        (void)id, (void)title, (void)message, (void)dueSeconds;
    }
    virtual void cancelLocalNotification(std::int32_t id) { (void)id; }

    Signal<const std::string&> signalTokenReceived;
    Signal<> signalRefused;
    Signal<const std::string&> signalNotificationOpened;
};

}
