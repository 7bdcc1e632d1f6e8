#include "game/services/first_menu_frame.hpp"

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/g.hpp"
#include "game/services/c3d.hpp"
#include "lib/log/log.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/scene/scene.hpp"

namespace game {

namespace {

// Milliseconds since this process started: the boot clock now less the process's start time
// (field 22 of /proc/self/stat, in clock ticks since boot); -1 where /proc cannot be read.
double msSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat;
    if (!std::getline(file, stat)) return -1;
    const auto afterName = stat.rfind(')');  // the command name may hold spaces
    if (afterName == std::string::npos) return -1;
    std::istringstream fields(stat.substr(afterName + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {}
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    return nowMs - double(startTicks) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

}

void reportFirstMenuFrame(platform::EventLoop& loop, std::function<void()> quit) {
    const char* mode = std::getenv("ZLM_FIRST_MENU_FRAME");
    if (!mode || !*mode) return;
    const bool quitAfter = std::string(mode) == "quit";
    struct Watch {
        bool done = false;
        std::int64_t framesAtMenu = -1;  // the scene's frame count when the menu was first seen
    };
    auto watch = std::make_shared<Watch>();
    loop.signalFrame.add([watch, quitAfter, quit = std::move(quit)](double) {
        if (watch->done) return;
        const platform::scene::Scene* scene = G::c3d->scene();
        if (!scene) return;
        const auto frames = static_cast<std::int64_t>(scene->renderedFrames());
        // The menu is up from the game's ready on; a scene frame counted after that has drawn it.
        if (watch->framesAtMenu < 0) {
            watch->framesAtMenu = frames;
            return;
        }
        if (frames <= watch->framesAtMenu) return;
        watch->done = true;
        lib::Log::use("Main").info("first menu frame", msSinceProcessStart());
        if (quitAfter && quit) quit();
    });
}

}
