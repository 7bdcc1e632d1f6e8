#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lib/promise/promise.hpp"

namespace lib {

// One transfer of the asset folders: an address (http or https, else a local file path)
// and a time-out in, a promise of the bytes out. The promise is fulfilled with a JSON
// binary value holding the bytes, or rejected with a failure record:
//   {"type": "timeout" | "ioError" | "securityError", "text": why, "status": HTTP status}
// ("ioError" for a missing file, a failed connection or an HTTP error status; "securityError"
// for an address that is refused before anything is sent). `cancel` stops the transfer when
// the fetcher can; its promise then never settles. Settles on the loop's thread, never
// inside fetch().
class AssetFetcher {
public:
    struct Transfer {
        Promise promise;
        std::function<void()> cancel;  // may be empty
    };

    virtual ~AssetFetcher() = default;
    virtual Transfer fetch(const std::string& address, std::uint32_t timeoutMs) = 0;

    // The fetcher folders use when none is given: files, and the network through lib::Http
    // (whatever sender the start-up installed).
    static std::shared_ptr<AssetFetcher> standard();
    // Kept by the current event loop; null: back to the built-in one.
    static void setStandard(std::shared_ptr<AssetFetcher> fetcher);

    static Json failure(const std::string& type, const std::string& text, long status = 0);
    // A text member of a failure record; "" when absent or not a text.
    static std::string failureField(const Value& failure, const char* name);
};

// Reads local files (on the loop's next zero-delay tick); a network address is refused.
class FileFetcher : public AssetFetcher {
public:
    Transfer fetch(const std::string& address, std::uint32_t timeoutMs) override;
};

// Files through FileFetcher, http and https through Http::request with GET. Http lets a
// timed-out transfer run on to the transport's cap, so `cancel` only drops its outcome.
class StandardFetcher : public AssetFetcher {
public:
    Transfer fetch(const std::string& address, std::uint32_t timeoutMs) override;

private:
    FileFetcher m_files;
};

}
