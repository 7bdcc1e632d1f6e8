/*
 * Sends API calls as form posts and unwraps the JSON envelope of the reply. A call's params are
 * joined with the client's defaults and posted through Http, and the outcome goes through one
 * shared function that reads `data` or `error` from it. Failed transfers and unreadable replies
 * are first turned into an error envelope, so callers meet a single failure shape. With root set,
 * they get the whole envelope instead of the inner part.
 */
#include "lib/communication/http_server.hpp"

#include <vector>

#include "lib/communication/http.hpp"
#include "lib/err.hpp"
#include "lib/utils/object_utils.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/runtime/http_form.hpp"
#include "platform/runtime/json_reader.hpp"

namespace lib {

namespace {

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Has the same shape as an error envelope from the server, so receive() needs no separate path for
// local failures.
Json requestFailed() { return Json{{"error", {{"message", Err::REQUEST_FAILED}}}}; }

// Reads the envelope. Static, so a reply arriving after its client was dropped (a reboot)
// touches nothing of it.
Value receive(Logger& log, Json reply, bool root) {
    // The "/connect" reply carries the session id and the account value.
    log.debug("receive", root, platform::redactRecord(reply));
    // Not a record: the server client waits on this call, so it must still fail.
    if (!reply.is_object()) reply = requestFailed();
    // `data` is looked for first, so a reply holding both `data` and `error` counts as a success.
    if (reply.contains("data")) return root ? Value(std::move(reply)) : Value(reply["data"]);
    // With neither member present an error is filled in, so the rejection below always has one to
    // hand over.
    if (!reply.contains("error")) reply["error"] = {{"message", Err::REQUEST_NODATA_NOERROR}};
    return Promise::rejectedWith(root ? Value(std::move(reply)) : Value(reply["error"]));
}

}

HttpServer::HttpServer(std::string url, Json params)
    : Server(std::move(params)), log(Log::use("HttpServer")), m_url(std::move(url)) {}

std::optional<Promise> HttpServer::request(const std::string& method, const std::string& uri, Json* params,
                                           std::uint32_t timeoutMs, bool root) {
    return requestAt(TimeUtils::now(), method, uri, params, timeoutMs, root);
}

std::optional<Promise> HttpServer::requestAt(double epochMs, const std::string& method, const std::string& uri,
                                             Json* params, std::uint32_t timeoutMs, bool root) {
    std::string upper = upperCase(method);
    // Null params count as unset and are erased from the caller's own record, which is changed by
    // this. Left in, they would be sent as the text "null". Keys are collected first because
    // erasing during the loop would invalidate its iterator.
    if (params && params->is_object()) {
        std::vector<std::string> unset;
        for (const auto& [key, value] : params->items()) {
            if (value.is_null()) unset.push_back(key);
        }
        for (const auto& key : unset) params->erase(key);
    }
    // The wire method is always POST; the verb the caller asked for travels as the form field
    // `method`.
    Json form = {{"method", upper}};
    ObjectUtils::extend(true, form, defaultParams.is_object() ? defaultParams : Json::object(),
                        params && params->is_object() ? *params : Json::object());
    // Read after the merge, so either the defaults or the call can switch AMF on. The field also
    // stays in the form that is sent.
    bool amf = form.contains("amf") && !Value(form["amf"]).isFalseLike();

    // The handlers capture this pointer and not `this`, as they may run after the client is gone.
    Logger* logger = &log;
    // The second handler ignores the failure record, so a time-out and a refused address both
    // reach the caller as REQUEST_FAILED.
    return Http::requestAt(epochMs, "POST", m_url + uri, Value(std::move(form)), amf, timeoutMs)
        .thenHandlers(
            [logger, root](const Value& reply) -> Value {
                // A text reply (or an AMF3 reply that is a text) is JSON.
                if (reply.isString()) {
                    platform::JsonRead parsed = platform::JsonReader::read(reply.str());
                    if (!parsed.ok()) {
                        logger->warn("receive: reply refused", parsed.error);
                        return receive(*logger, requestFailed(), root);
                    }
                    return receive(*logger, std::move(parsed.value), root);
                }
                return receive(*logger, reply.json(), root);
            },
            [logger, root](const Value&) -> Value { return receive(*logger, requestFailed(), root); });
}

}
