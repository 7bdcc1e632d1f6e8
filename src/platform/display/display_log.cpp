#include "platform/display/display_log.hpp"

#include <cstdio>

#include "platform/runtime/event_loop.hpp"

namespace platform {
namespace {

// The installed hook, kept by the current loop.
struct DisplayLogSettings {
    DisplayLogHook hook;
};

DisplayLogHook& hook() { return EventLoop::current().attachments().get<DisplayLogSettings>().hook; }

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
