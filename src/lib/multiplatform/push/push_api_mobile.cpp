/*
 * Connects the platform's push library to a promise and a handler. The constructor adds three
 * listeners that capture this, and the destructor removes them by their saved ids. registerPush
 * stores the handler and a Deferred, then asks the library; the listeners settle that Deferred or
 * call that handler later. Local notifications go straight to the library, with the delay turned
 * into a due time in whole seconds.
 */
#include "lib/multiplatform/push/push_api_mobile.hpp"

#include <cmath>
#include <exception>

#include "lib/log/log.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/vendor/push_messaging.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("PushAPIMobile"); }
}

PushAPIMobile::PushAPIMobile(platform::PushMessaging* push, std::optional<std::string> senderId)
    : m_push(push), m_senderId(std::move(senderId)) {
    try {
        // A null library ends in the catch below, so the object is still built. The other methods
        // therefore test m_push before they use it.
        if (!m_push) throw std::runtime_error("no push library");
        log().info("init:", m_push->isSupported());
        m_onToken = m_push->signalTokenReceived.add([this](const std::string& token) { tokenReceived(token); });
        m_onRefused = m_push->signalRefused.add([this] { refused(); });
        m_onOpened = m_push->signalNotificationOpened.add([this](const std::string& m) { notificationOpened(m); });
    } catch (const std::exception& e) {
        log().error("init: failed", e.what());
    }
}

// The library may outlive this member (a reboot builds another): it keeps no listener of ours.
PushAPIMobile::~PushAPIMobile() {
    if (!m_push) return;
    m_push->signalTokenReceived.remove(m_onToken);
    m_push->signalRefused.remove(m_onRefused);
    m_push->signalNotificationOpened.remove(m_onOpened);
}

Promise PushAPIMobile::registerPush(Handler handler) {
    log().info("register:", handler ? "handler" : "no handler", m_senderId.value_or(""));
    // Kept even if the registration below is rejected, so an opened notification can still reach
    // the handler.
    m_handler = std::move(handler);
    Deferred registration;
    // Stored before the library is asked, so an answer given during that call finds it. The copy
    // and the local Deferred settle the same promise.
    m_registration = registration;
    try {
        if (!m_senderId || m_senderId->empty()) {
            log().error("register: no sender id; push is off");
            registration.reject("push_not_supported");
        } else if (!m_push || !m_push->isSupported()) {
            registration.reject("push_not_supported");
        } else {
            m_push->registerForPush(m_senderId.value_or(""));
        }
    } catch (const std::exception& e) {
        log().error("register: failed", e.what());
        registration.reject("push_error");
    }
    return registration.promise();
}

void PushAPIMobile::tokenReceived(const std::string& token) {
    log().info("token received:", !token.empty());
    // A token that arrives before the first registerPush call has no promise to settle and is
    // dropped.
    if (!m_registration) return;
    if (token.empty()) {
        m_registration->reject("push_token_null");
    } else {
        m_registration->resolve(token);
    }
}

void PushAPIMobile::refused() {
    log().info("permission refused");
    if (m_registration) m_registration->reject("push_refused");
}

void PushAPIMobile::notificationOpened(const std::string& messageJson) {
    log().info("notification opened:", messageJson);
    if (!m_handler || messageJson.empty()) return;
    // With exceptions switched off, malformed text gives a discarded value, which the next check
    // catches.
    Json parameters = Json::parse(messageJson, nullptr, false);
    if (parameters.is_discarded()) {
        log().error("notification opened: message is not JSON");
        return;
    }
    // The handler is the caller's code; whatever it throws is stopped here and does not travel
    // back into the library's signal.
    try {
        m_handler(parameters);
    } catch (const std::exception& e) {
        log().error("notification handler failed", e.what());
    } catch (...) {
        log().error("notification handler failed");
    }
}

void PushAPIMobile::sendLocalNotification(std::int32_t notificationId, const std::string& title,
                                          const std::string& message, std::int32_t time) {
    // The library takes an absolute time in seconds, rounded down. With now at 10,500 ms and a
    // delay of 2,000 ms, 12,500 becomes 12.5 and then 12.
    const auto dueSeconds = static_cast<std::int64_t>(std::floor((TimeUtils::now() + time) * 0.001));
    log().info("sendLocalNotification:", notificationId, title, message, dueSeconds);
    if (!m_push) return;
    try {
        m_push->sendLocalNotification(notificationId, title, message, dueSeconds);
    } catch (const std::exception& e) {
        log().error("sendLocalNotification: failed", e.what());
    }
}

void PushAPIMobile::cancelLocalNotification(std::int32_t notificationId) {
    log().info("cancelLocalNotification:", notificationId);
    if (!m_push) return;
    try {
        m_push->cancelLocalNotification(notificationId);
    } catch (const std::exception& e) {
        log().error("cancelLocalNotification: failed", e.what());
    }
}

}
