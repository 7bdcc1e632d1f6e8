#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vendor/push_messaging.hpp"

namespace platform {

// A push library whose answers are scripted: supported or not, registration that throws,
// and the notifications it was asked to show or cancel. The test sends the library's
// events itself (giveToken, refuse, openFrom).
class PushMessagingFake final : public PushMessaging {
public:
    struct Notification {
        std::int32_t id;
        std::string title;
        std::string message;
        std::int64_t dueSeconds;
    };

    bool supported = true;
    bool registerThrows = false;
    bool notifyThrows = false;
    std::vector<std::string> registrations;  // the sender ids asked for
    std::vector<Notification> notifications;
    std::vector<std::int32_t> cancelled;

    bool isSupported() override { return supported; }
    void registerForPush(const std::string& senderId) override {
        if (registerThrows) throw std::runtime_error("push service unavailable");
        registrations.push_back(senderId);
    }
    void sendLocalNotification(std::int32_t id, const std::string& title, const std::string& message,
                               std::int64_t dueSeconds) override {
        if (notifyThrows) throw std::runtime_error("notification refused");
        notifications.push_back({id, title, message, dueSeconds});
    }
    void cancelLocalNotification(std::int32_t id) override {
        if (notifyThrows) throw std::runtime_error("notification refused");
        cancelled.push_back(id);
    }

    void giveToken(const std::string& token) { signalTokenReceived.dispatch(token); }
    void refuse() { signalRefused.dispatch(); }
    void openFrom(const std::string& messageJson) { signalNotificationOpened.dispatch(messageJson); }
};

}
