/*
 * Moves the bytes of one address from disk or network into a promise and turns failures into
 * records of type, text and status. The standard fetcher looks at the address first: anything but
 * http or https goes to the file reader, the rest to Http. Both paths share one pattern, a flag
 * held by the callbacks and by the returned cancel function, so setting it silences an outcome
 * still on its way. The fetcher in use belongs to the current event loop.
 */
#include "lib/loading/asset_fetcher.hpp"

#include <utility>

#include "lib/communication/http.hpp"
#include "lib/loading/asset_names.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/storage.hpp"

namespace lib {

namespace {

// The fetcher in use, kept by the current loop.
struct InstalledFetcher {
    std::shared_ptr<AssetFetcher> fetcher;
};

// Returns a reference so that callers can replace the slot as well as read it; another loop has
// its own slot.
std::shared_ptr<AssetFetcher>& installed() {
    return platform::EventLoop::current().attachments().get<InstalledFetcher>().fetcher;
}

Json bytesOf(const std::string& text) { return Json::binary(std::vector<std::uint8_t>(text.begin(), text.end())); }

}

std::shared_ptr<AssetFetcher> AssetFetcher::standard() {
    // Built on first use and kept, so later calls on this loop get the same object.
    if (!installed()) installed() = std::make_shared<StandardFetcher>();
    return installed();
}

void AssetFetcher::setStandard(std::shared_ptr<AssetFetcher> fetcher) { installed() = std::move(fetcher); }

Json AssetFetcher::failure(const std::string& type, const std::string& text, long status) {
    Json record = {{"type", type}, {"text", text}};
    // Status 0 stands for no HTTP status to report, and the member is then left out.
    if (status != 0) record["status"] = status;
    return record;
}

std::string AssetFetcher::failureField(const Value& failure, const char* name) {
    if (!failure.isJson() || !failure.json().is_object()) return {};
    auto it = failure.json().find(name);
    return it != failure.json().end() && it->is_string() ? it->get<std::string>() : std::string();
}

AssetFetcher::Transfer FileFetcher::fetch(const std::string& address, std::uint32_t) {
    Deferred deferred;
    if (AssetNames::isUrl(address)) {
        deferred.reject(failure("securityError", "not a file: " + address));
        return {deferred.promise(), {}};
    }
    auto cancelled = std::make_shared<bool>(false);
    // Read on the next tick, so a cancel right after fetch() still stops it.
    platform::EventLoop::current().callLater([deferred, cancelled, address] {
        if (*cancelled) return;
        platform::FileRead read = platform::readFile(address);
        if (!read.found) {
            deferred.reject(failure("ioError", "file not found: " + address));
        } else if (!read.error.empty()) {
            deferred.reject(failure("ioError", read.error));
        } else {
            deferred.resolve(bytesOf(read.bytes));
        }
    });
    return {deferred.promise(), [cancelled] { *cancelled = true; }};
}

AssetFetcher::Transfer StandardFetcher::fetch(const std::string& address, std::uint32_t timeoutMs) {
    if (!AssetNames::isUrl(address)) return m_files.fetch(address, timeoutMs);
    Deferred deferred;
    auto cancelled = std::make_shared<bool>(false);
    Http::request("GET", address, Value(nullptr), false, timeoutMs)
        .then(
            [deferred, cancelled](const Value& reply) {
                if (!*cancelled) deferred.resolve(bytesOf(reply.str()));
            },
            [deferred, cancelled](const Value& reason) {
                if (*cancelled) return;
                const Json& r = reason.json();
                // Missing fields fall back in order: no type gives "ioError", no text gives the
                // message, then the type itself, so the record's text is not empty.
                std::string type = failureField(reason, "type");
                if (type.empty()) type = "ioError";
                std::string text = failureField(reason, "text");
                if (text.empty()) text = failureField(reason, "message");
                if (text.empty()) text = type;
                // A status that is absent or not an integer becomes 0, which failure() drops from
                // the record.
                long status = r.is_object() && r.contains("status") && r["status"].is_number_integer()
                                  ? r["status"].get<long>()
                                  : 0;
                // Building or starting the request failed: the address or the set-up is at fault.
                deferred.reject(failure(type == "error" ? "securityError" : type, text, status));
            });
    return {deferred.promise(), [cancelled] { *cancelled = true; }};
}

}
