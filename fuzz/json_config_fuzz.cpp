// A configuration file from the server or the storage, as the configuration loader reads it:
// within the configuration's bounds, and a record or refused.
#include "json_fuzz_checks.hpp"
#include "lib/multiplatform/config/config_api.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::JsonLimits limits;
    limits.maxBytes = lib::ConfigAPI::kMaxFileBytes;
    platform::JsonRead read = fuzz::readAndCheck(fuzz::textOf(data, size), limits);
    if (read.ok() && read.value.is_object()) {
        // Every entry is reachable by its key, as the configuration's readers look them up.
        for (auto it = read.value.begin(); it != read.value.end(); ++it) {
            if (read.value.find(it.key()) == read.value.end()) __builtin_trap();
        }
    }
    return 0;
}
