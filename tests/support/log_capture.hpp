#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "lib/log/log.hpp"

namespace testing_support {

// The log text only grows: a capture marks where it stood, and shows what was written since.
struct LogCapture {
    std::size_t start = lib::Log::logText().size();

    std::string added() const { return lib::Log::logText().substr(start); }
    bool has(std::string_view text) const { return lib::Log::logText().find(text, start) != std::string::npos; }
    // Looks only at what comes after this call.
    void restart() { start = lib::Log::logText().size(); }
};

}
