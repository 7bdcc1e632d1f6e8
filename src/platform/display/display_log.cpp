#include "platform/display/display_log.hpp"

#include <cstdio>

namespace platform {
namespace {

DisplayLogHook& hook() {
    static DisplayLogHook installed;
    return installed;
}

}  // namespace

void setDisplayLogHook(DisplayLogHook h) { hook() = std::move(h); }

void displayLog(std::string_view component, std::string_view message) {
    if (hook()) {
        hook()(component, message);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(component.size()), component.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace platform
