#pragma once
#include <string>
#include <utility>

namespace platform::scene {

// The answer of a fallible load (model file, picture): a value, or a reason for the caller
// to log and fall back on. Loads never throw and never crash on bad bytes.
template <class T>
struct [[nodiscard]] LoadResult {
    T value{};
    std::string error;  // empty on success

    static LoadResult success(T v) { return LoadResult{std::move(v), {}}; }
    static LoadResult failure(std::string reason) { return LoadResult{T{}, std::move(reason)}; }
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

}
