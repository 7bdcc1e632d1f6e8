#pragma once
#include <string>

#include "lib/utils/value.hpp"

namespace lib {

// The error codes promises are rejected with across the game. A shown code is looked up
// under the language key "lib.error." + code; "cancelled" is never shown.
struct Err {
    static constexpr const char* CANCELLED = "cancelled";
    static constexpr const char* UNKNOWN_ERROR = "unknownError";
    static constexpr const char* NOT_READY = "notReady";
    static constexpr const char* NOT_FOUND = "notFound";
    // The device has no provider for the service (no social network, no store).
    static constexpr const char* NOT_AVAILABLE = "notAvailable";
    static constexpr const char* NETWORK_NOT_CONNECTED = "network.notConnected";
    static constexpr const char* REQUEST_FAILED = "request.failed";
    static constexpr const char* REQUEST_NODATA_NOERROR = "request.nodata.noerror";
    static constexpr const char* PAYMENT_ITEMS_TIMEOUT = "payment.itemsTimeout";
    static constexpr const char* FACEBOOK_SESSION_REQUIRED = "facebook.required";
    static constexpr const char* FACEBOOK_SESSION_EXPIRED = "facebook.sessionExpired";
    static constexpr const char* FACEBOOK_APPLICATION_DISABLED = "facebook.applicationDisabled";

    // Only the bare text "cancelled": a record whose message is "cancelled" still shows.
    static bool isIgnored(const Value& error);
    // No code is treated as a warning.
    static bool isWarning(const Value& error);
};

}
