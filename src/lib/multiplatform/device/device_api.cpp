/*
 * Implements the platform-neutral device: it logs the screen and type at start, measures the
 * screen, and turns the stage's activation events into the game's own signals. A single stage
 * listener swaps between the two events, each event installing the listener for the opposite one
 * before it is passed on.
 */
#include "lib/multiplatform/device/device_api.hpp"

#include <cmath>

#include "lib/log/log.hpp"
#include "platform/runtime/app_stage.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("DeviceAPI"); }

std::string screenText(const platform::AppStage& stage) {
    return std::to_string(stage.screenResolutionX()) + "x" + std::to_string(stage.screenResolutionY()) + "@" +
           numberToString(stage.screenDPI()) + "dpi";
}
}

DeviceAPI::DeviceAPI(platform::AppStage& stage, std::optional<std::string> type)
    : DeviceAPI(stage, std::move(type), QUALITY_HIGH) {}

DeviceAPI::DeviceAPI(platform::AppStage& stage, std::optional<std::string> type, std::uint32_t qualityLevel)
    : m_stage(stage), m_type(std::move(type)), m_qualityLevel(qualityLevel) {
    log().info("type:", m_type ? Value(*m_type) : Value(nullptr), "os:", stage.os(), "screen:", screenText(stage),
               "qualityLevel:", m_qualityLevel);
    m_stage.setNoScaleTopLeft();
    listenForDeactivation();
}

DeviceAPI::~DeviceAPI() { stopListening(); }

// Pixels divided by dots per inch give each side, and Pythagoras the diagonal: 1080 x 1920 at 400
// dpi is 2.7 by 4.8 inches, about 5.5, so not a tablet.
double DeviceAPI::screenInches() const {
    double dpi = m_stage.screenDPI();
    double w = m_stage.screenResolutionX() / dpi;
    double h = m_stage.screenResolutionY() / dpi;
    return std::sqrt(w * w + h * h);
}

double DeviceAPI::getWidth(const platform::AppStage& stage) const { return stage.stageWidth(); }
double DeviceAPI::getHeight(const platform::AppStage& stage) const { return stage.stageHeight(); }

void DeviceAPI::dispose() {
    signalOrientationChanged.removeAll();
    ExternalBaseAPI::dispose();
}

// Only one of the two stage events is listened to at a time, so a repeated event (a second
// minimise without a restore between) reaches the game once.
void DeviceAPI::listenForDeactivation() {
    stopListening();
    m_listeningForActivation = false;
    m_stageListener = m_stage.signalDeactivate.add([this] {
        // Swapped before dispatching, so the return is already listened for while the game's
        // handlers run.
        listenForActivation();
        signalDeactivated.dispatch();
    });
}

void DeviceAPI::listenForActivation() {
    // Must come before the flag changes, because the flag tells which signal the old connection
    // belongs to.
    stopListening();
    m_listeningForActivation = true;
    m_stageListener = m_stage.signalActivate.add([this] {
        listenForDeactivation();
        signalActivated.dispatch();
    });
}

void DeviceAPI::stopListening() {
    // Zero means no listener is held, which makes a repeated call harmless.
    if (m_stageListener == 0) return;
    if (m_listeningForActivation) m_stage.signalActivate.remove(m_stageListener);
    else m_stage.signalDeactivate.remove(m_stageListener);
    m_stageListener = 0;
}

}
