/*
 * Hands a request to quit to the callback given at construction, after logging it; an empty
 * callback is skipped.
 */
#include "lib/multiplatform/device/device_api_desktop.hpp"

#include "lib/log/log.hpp"

namespace lib {

DeviceAPIDesktop::DeviceAPIDesktop(platform::AppStage& stage, std::function<void()> quit, std::string type)
    : DeviceAPIApp(stage, std::move(type)), m_quit(std::move(quit)) {}

void DeviceAPIDesktop::exit() {
    Log::use("DeviceAPIDesktop").info("exit");
    if (m_quit) m_quit();
}

}
