/*
 * Answers both connectivity questions through one guarded call, so a null library or a thrown
 * standard exception becomes a logged false instead of reaching the caller.
 */
#include "lib/multiplatform/network/network_api_mobile.hpp"

#include <exception>

#include "lib/log/log.hpp"
#include "platform/vendor/network_info.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("NetworkAPIMobile"); }

// The null test comes first because `ask` receives a reference; an exception not derived from
// std::exception still passes through.
template <class Ask>
bool guarded(platform::NetworkInfo* info, const char* question, Ask ask) {
    if (!info) {
        log().error(question, "no network library");
        return false;
    }
    try {
        return ask(*info);
    } catch (const std::exception& e) {
        log().error(question, "failed", e.what());
        return false;
    }
}
}

NetworkAPIMobile::NetworkAPIMobile(platform::NetworkInfo* info) : m_info(info) {}

bool NetworkAPIMobile::isConnected() const {
    return guarded(m_info, "isConnected:", [](platform::NetworkInfo& i) { return i.isConnected(); });
}

bool NetworkAPIMobile::isConnectedWifi() const {
    return guarded(m_info, "isConnectedWifi:", [](platform::NetworkInfo& i) { return i.isConnectedWifi(); });
}

}
