/*
 * Requests the network connection on construction and publishes the library once it reports
 * success. m_sdk is set while listeners are attached, and m_instance only by connectSucceeded, so
 * users can tell a requested connection from a working one.
 */
#include "lib/multiplatform/videos/services/tap_joy.hpp"

#include <exception>

#include "lib/log/log.hpp"
#include "platform/vendor/tap_joy_sdk.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("TapJoy"); }
}

TapJoy::TapJoy(platform::TapJoySdk* sdk, const std::string& appId, const std::string& secretKey, Json flags) {
    if (!sdk) {
        log().info("connect: no network library on this platform");
        return;
    }
    if (appId.empty() || secretKey.empty()) {
        log().info("connect: no application id or secret key set");
        return;
    }
    m_sdk = sdk;
    // Listeners go on before connect, so an answer given during that call is not missed.
    m_onSucceeded = sdk->signalConnectSucceeded.add([this] { connectSucceeded(); });
    m_onFailed = sdk->signalConnectFailed.add([this] { connectFailed(); });
    try {
        sdk->connect(appId, secretKey, flags.is_null() ? Json::object() : flags);
    } catch (const std::exception& e) {
        log().error("connect: failed", e.what());
        detach();
    }
}

TapJoy::~TapJoy() { detach(); }

void TapJoy::detach() {
    if (!m_sdk) return;
    m_sdk->signalConnectSucceeded.remove(m_onSucceeded);
    m_sdk->signalConnectFailed.remove(m_onFailed);
    // Null marks the listeners as removed: after a failed connect, the destructor's call returns
    // early.
    m_sdk = nullptr;
}

void TapJoy::connectSucceeded() {
    log().info("connectSucceeded");
    // Set before the dispatch, because listeners of signalReady read instance() straight away.
    m_instance = m_sdk;
    signalReady.dispatch();
}

void TapJoy::connectFailed() { log().info("connectFailed"); }

}
