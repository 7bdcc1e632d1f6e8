// A local store's file: whatever loads must pass the store's own save checks (depth, then the
// bounded reader over the written text), so a loaded store can always be saved.
#include "json_fuzz_checks.hpp"
#include "lib/utils/local_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::JsonLimits& limits = lib::LocalData::kLimits;
    platform::JsonRead read = fuzz::readAndCheck(fuzz::textOf(data, size), limits);
    if (!read.ok() || !read.value.is_object()) return 0;
    const std::string bytes = read.value.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
    if (!platform::JsonReader::check(bytes, limits).empty()) __builtin_trap();
    return 0;
}
