/*
 * Turns one HTTP exchange into a promise. A request is checked and given its form fields or text,
 * then handed to the sender kept by the current event loop, with an optional timer running beside
 * it. The timer and the sender's completion share one state record, whose finished flag lets only
 * the first of them settle the promise. The completion sorts the reply into a rejection record or
 * a value, decoding AMF3 when the caller asked for it. A sender must be installed on the loop
 * before the first request, or that request is rejected at once.
 */
#include "lib/communication/http.hpp"

#include <cmath>
#include <memory>

#include "lib/log/log.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/runtime/amf3_decoder.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/http_form.hpp"

namespace lib {

namespace {

// The transport requests go out through, kept by the current loop.
struct HttpSender {
    Http::Sender send;
};

// Looked up on each call and not cached, so a change of current loop also changes the sender in
// use. The reference lets setSender assign through it.
Http::Sender& sender() { return platform::EventLoop::current().attachments().get<HttpSender>().send; }

Logger& httpLog() { return Log::use("HTTP"); }

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Text is returned without JSON quotes; only lists and records reach the dump. Its replace handler
// swaps invalid UTF-8 for a replacement character, where the default handler would throw.
std::string fieldText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_null()) return "null";
    if (value.is_number()) return numberToString(value.get<double>());
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The text member is left out when empty, so code reading a failure must check that it is there.
Json failure(const char* type, const std::string& text = {}) {
    Json record = {{"type", type}};
    if (!text.empty()) record["text"] = text;
    return record;
}

// One request's state, shared by its timer and its completion: the first to run settles.
struct Exchange {
    Deferred deferred;
    // True once the promise is settled or about to be. Whoever settles it sets this first, so a
    // second outcome finds it set.
    bool finished = false;
    platform::EventLoop::TimerId timer = 0;
    std::string method;
    std::string loggedUrl;
    // The form as the log shows it, made only when a line shows it: the transport encodes
    // the fields for the wire, and a second encoding per request would be wasted otherwise.
    platform::HttpFields fields;
    std::string loggedData;
    // Starts true because an empty text is already right for a request without data. Only a record
    // form sets it to false, which makes the first call of logged() encode and redact the fields.
    bool loggedDataMade = true;
    const std::string& logged() {
        if (!loggedDataMade) {
            loggedData = platform::redactForm(platform::encodeForm(fields));
            loggedDataMade = true;
        }
        return loggedData;
    }
};

// Runs when the sender reports the end of a transfer. With a time-out of 5000 ms and a reply after
// 7000 ms, the timer has already rejected the promise, so the reply ends at the finished check.
void complete(Exchange& x, bool amf, platform::HttpReply reply) {
    auto& log = httpLog();
    // The timer is cancelled before anything else so it cannot fire for a finished transfer. An id
    // of 0 means that none is pending.
    if (x.timer) platform::EventLoop::current().clearTimeout(x.timer);
    x.timer = 0;
    if (x.finished) {
        log.debug("request: complete after timeout", x.method, x.loggedUrl);
        return;
    }
    x.finished = true;
    switch (reply.error) {
        // The transport's own cap gives the same type as our timer, so callers handle both alike;
        // only this one may carry a text.
        case platform::HttpErrorKind::Timeout:
            log.warn("request: timeout", x.method, x.loggedUrl, x.logged());
            x.deferred.reject(failure("timeout", reply.errorText));
            return;
        case platform::HttpErrorKind::Refused:
            log.error("request: SecurityErrorEvent", x.method, x.loggedUrl, reply.errorText);
            x.deferred.reject(failure("securityError", reply.errorText));
            return;
        case platform::HttpErrorKind::Transport:
            log.error("request: IOErrorEvent", x.method, x.loggedUrl, reply.errorText);
            x.deferred.reject(failure("ioError", reply.errorText));
            return;
        case platform::HttpErrorKind::None: break;
    }
    // The exchange itself worked but its status did not pass. A 404 turned down here gives the
    // text "HTTP status 404" and the number 404 in `status`.
    if (!reply.ok()) {
        std::string text = "HTTP status " + std::to_string(reply.status);
        log.error("request: IOErrorEvent", x.method, x.loggedUrl, text);
        Json record = failure("ioError", text);
        record["status"] = reply.status;
        x.deferred.reject(record);
        return;
    }
    if (!amf) {
        log.debug("request: complete", x.method, x.loggedUrl);
        // Without AMF the body is passed on as raw text, unparsed, even when it is empty.
        x.deferred.resolve(Value(std::move(reply.body)));
        return;
    }
    auto decoded = platform::Amf3Decoder::decode(reply.body);
    if (!decoded.ok()) {
        log.warn("request: bad amf", x.method, x.loggedUrl, decoded.error);
        x.deferred.reject(failure("bad_amf", decoded.error));
        return;
    }
    Value value(std::move(decoded.value));
    // Tested after a successful decode, so a caller using AMF never gets a false-like value
    // through the success path.
    if (value.isFalseLike()) {
        log.warn("request: data null", x.method, x.loggedUrl);
        x.deferred.reject(failure("data_null"));
        return;
    }
    log.debug("request: complete", x.method, x.loggedUrl);
    x.deferred.resolve(std::move(value));
}

}

void Http::setSender(Sender s) { sender() = std::move(s); }

void Http::useTransport(platform::HttpTransport& transport) {
    setSender([&transport](platform::HttpRequest request, platform::HttpTransport::Completion done) {
        transport.send(std::move(request), std::move(done));
    });
}

platform::HttpFields Http::formFields(const Json& record, double epochMs) {
    platform::HttpFields fields;
    for (const auto& [key, value] : record.items()) {
        // A `time` in the record is skipped so the form holds just one, taken from epochMs. {"a":
        // true, "time": 5} at 1234.7 becomes a=true, time=1234.
        if (key != "time") fields.emplace_back(key, fieldText(value));
    }
    fields.emplace_back("time", numberToString(std::floor(epochMs)));
    return fields;
}

Promise Http::request(const std::string& method, const std::string& url, const Value& data, bool amf,
                      std::uint32_t timeoutMs) {
    return requestAt(TimeUtils::now(), method, url, data, amf, timeoutMs);
}

Promise Http::requestAt(double epochMs, const std::string& method, const std::string& url, const Value& data, bool amf,
                        std::uint32_t timeoutMs) {
    // Both callbacks below hold this pointer, so the state outlives this call until the last of
    // them is released.
    auto x = std::make_shared<Exchange>();
    auto& loop = platform::EventLoop::current();
    x->method = upperCase(method);
    x->loggedUrl = platform::redactUrl(url);

    platform::HttpRequest request;
    request.url = url;
    // Errors are noted here and acted on further down, so a bad request is still logged first. A
    // later check overwrites an earlier one: a bad method with bad data reports kBadData.
    int errorCode = 0;
    std::string errorText;
    if (x->method == "GET") {
        request.method = platform::HttpMethod::Get;
    } else if (x->method == "POST") {
        request.method = platform::HttpMethod::Post;
    } else {
        errorCode = kBadMethod;
        errorText = "unsupported method " + method;
    }
    if (data.isJson() && data.json().is_object()) {
        request.fields = formFields(data.json(), epochMs);
        // A copy is kept for the log because the request is moved into the sender.
        x->fields = request.fields;
        x->loggedDataMade = false;
    } else if (data.isString()) {
        if (request.method == platform::HttpMethod::Get) {
            // The text is joined on unencoded, so the caller must encode it. "/a?x=1" with "y=2"
            // becomes "/a?x=1&y=2".
            request.url += (url.find('?') == std::string::npos ? "?" : "&") + data.str();
            x->loggedUrl = platform::redactUrl(request.url);
        } else {
            request.body = data.str();
            x->loggedData = platform::redactForm(request.body);
        }
    } else if (data.isSet()) {
        errorCode = kBadData;
        errorText = "request data must be null, a text or a plain record";
    }
    // The level is tested first because logged() would otherwise encode the form just to build an
    // argument.
    if (httpLog().logs(1)) httpLog().debug("request", x->method, x->loggedUrl, x->logged(), timeoutMs);

    if (errorCode == 0 && !sender()) {
        errorCode = kNoTransport;
        errorText = "no HTTP transport installed";
    }
    if (errorCode != 0) {
        httpLog().error("request: load failed", x->method, x->loggedUrl, errorText);
        x->finished = true;
        x->deferred.reject(Json{{"type", "error"}, {"message", errorText}, {"code", errorCode}});
        return x->deferred.promise();
    }
    if (timeoutMs > 0) {
        x->timer = loop.setTimeout(timeoutMs, [x] {
            // The timer has fired, so its id is cleared to keep complete() from cancelling it
            // later.
            x->timer = 0;
            if (x->finished) return;
            httpLog().warn("request: timeout", x->method, x->loggedUrl, x->logged());
            x->finished = true;
            x->deferred.reject(failure("timeout"));
        });
    }
    // The transfer runs on after a time-out of ours, so only the transport's cap bounds it.
    sender()(std::move(request), [x, amf](platform::HttpReply reply) { complete(*x, amf, std::move(reply)); });
    return x->deferred.promise();
}

}
