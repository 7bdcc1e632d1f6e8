#pragma once
#include <optional>
#include <string>

#include "lib/multiplatform/push/push_api.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class PushMessaging;
}

namespace lib {

// Push messages on a phone, over the platform's push library (`push`: not owned, outlives
// this; null where the platform has none). register() asks the library for a token with the
// sender id; the library's token, refusal and opened-from-notification events settle the
// last registration or reach the last handler. Registration fails with one of four codes:
// "push_not_supported" (also for a build without a sender id, which never asks the library),
// "push_error", "push_refused", "push_token_null". The token is handed to the caller and
// never logged. The member detaches from the library when destroyed.
class PushAPIMobile : public PushAPI {
public:
    explicit PushAPIMobile(platform::PushMessaging* push, std::optional<std::string> senderId = std::nullopt);
    ~PushAPIMobile() override;

    Promise registerPush(Handler handler) override;
    void sendLocalNotification(std::int32_t notificationId, const std::string& title, const std::string& message,
                               std::int32_t time) override;
    void cancelLocalNotification(std::int32_t notificationId) override;

    const std::optional<std::string>& senderId() const { return m_senderId; }

private:
    void tokenReceived(const std::string& token);
    void refused();
    void notificationOpened(const std::string& messageJson);

    platform::PushMessaging* m_push;
    std::optional<std::string> m_senderId;
    Handler m_handler;
    std::optional<Deferred> m_registration;
    platform::SignalConnection m_onToken = 0;
    platform::SignalConnection m_onRefused = 0;
    platform::SignalConnection m_onOpened = 0;
};

}
