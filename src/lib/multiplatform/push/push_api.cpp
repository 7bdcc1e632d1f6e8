/*
 * Stands in where push messaging does not exist: registration logs an error and rejects at once,
 * and both notification calls do nothing.
 */
#include "lib/multiplatform/push/push_api.hpp"

#include "lib/log/log.hpp"

namespace lib {

Promise PushAPI::registerPush(Handler handler) {
    Log::use("PushAPI").error("register: ABSTRACT", handler ? "handler" : "null");
    return Promise::rejectedWith("abstract");
}

void PushAPI::sendLocalNotification(std::int32_t, const std::string&, const std::string&, std::int32_t) {}

void PushAPI::cancelLocalNotification(std::int32_t) {}

}
