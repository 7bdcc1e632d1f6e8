#include "platform/display/display_log.hpp"

#include <cstdio>

#include "platform/runtime/event_loop.hpp"

namespace platform {
namespace {

// The installed hook, kept by the current loop.
struct DisplayLogSettings {
    DisplayLogHook hook;
};

// Null without a loop: lines then go to stderr.
DisplayLogHook* hook() {
    EventLoop* loop = EventLoop::installed();
    return loop ? &loop->attachments().get<DisplayLogSettings>().hook : nullptr;
}

}

void setDisplayLogHook(DisplayLogHook h) {
    EventLoop::current().attachments().get<DisplayLogSettings>().hook = std::move(h);
}

void displayLog(std::string_view component, std::string_view message) {
    if (DisplayLogHook* h = hook(); h && *h) {
        (*h)(component, message);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(component.size()), component.data(),
                 static_cast<int>(message.size()), message.data());
}

}
