/*
 * Turns events of the shared Tapjoy connection into premium notices and opens the offerwall on it.
 * The constructor attaches to the SDK instance at once if there is one, else it waits for the
 * ready signal; from then on events arrive in onEvent, which dispatches a quantity. The destructor
 * takes the listeners off, since they capture this object while the shared connection may outlive
 * it.
 */
#include "lib/multiplatform/offerwall/services/offerwall_service_tap_joy.hpp"

#include <cctype>
#include <exception>
#include <limits>
#include <stdexcept>

#include "lib/log/log.hpp"
#include "lib/multiplatform/videos/services/tap_joy.hpp"
#include "platform/vendor/tap_joy_sdk.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("OfferWallServiceTapJoy"); }
}

OfferWallServiceTapJoy::OfferWallServiceTapJoy(std::shared_ptr<TapJoy> tapJoy)
    : OfferWallService("Tap Joy"), m_tapJoy(std::move(tapJoy)) {
    if (!m_tapJoy) return;
    if (m_tapJoy->instance()) listenToInstance();
    else m_onReady = m_tapJoy->signalReady.add([this] { listenToInstance(); });
}

OfferWallServiceTapJoy::~OfferWallServiceTapJoy() {
    if (!m_tapJoy) return;
    m_tapJoy->signalReady.remove(m_onReady);
    if (m_tapJoy->instance() && m_onEvent) m_tapJoy->instance()->signalEvent.remove(m_onEvent);
}

void OfferWallServiceTapJoy::listenToInstance() {
    // A repeated ready signal must not add a second listener, which would double each notice.
    if (m_onEvent || !m_tapJoy->instance()) return;
    m_onEvent = m_tapJoy->instance()->signalEvent.add([this](const platform::TapJoyEvent& e) { onEvent(e); });
}

// " +25 points" gives 25; "-5" stops at the sign and gives 1.
std::uint32_t OfferWallServiceTapJoy::earnedQuantity(const std::string& value) {
    std::size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
    if (i < value.size() && value[i] == '+') ++i;
    std::uint64_t n = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        n = n * 10 + static_cast<std::uint64_t>(value[i] - '0');
        // Capping after each digit keeps the 64-bit product from overflowing: "99999999999"
        // reaches the cap of 4294967295 at its tenth digit and stays there however many follow.
        if (n > kMax) n = kMax;
    }
    return n == 0 ? 1 : static_cast<std::uint32_t>(n);
}

void OfferWallServiceTapJoy::onEvent(const platform::TapJoyEvent& event) {
    if (event.type == "TJ_SHOW_OFFERWALL_FAILED") {
        log().info("onShowOfferwallFailed:", event.value);
    } else if (event.type == "TJ_EARNED_TAP_POINTS") {
        std::uint32_t quantity = earnedQuantity(event.value);
        log().info("onEarnedTapPoints:", event.value, quantity);
        signalPremiumReceived.dispatch(quantity);
    } else if (event.type == "TJ_VIEW_CLOSED") {
        log().info("onViewClosed:", event.viewType);
        // 0: the offerwall, 1: a full-screen ad; a closed video (3) earns nothing here.
        if (event.viewType == 0 || event.viewType == 1) signalPremiumReceived.dispatch(1);
    }
}

bool OfferWallServiceTapJoy::open(const std::string& userId) {
    try {
        platform::TapJoySdk* instance = m_tapJoy ? m_tapJoy->instance() : nullptr;
        // Thrown inside the try, so a missing connection takes the same logged false as an SDK
        // failure.
        if (!instance) throw std::runtime_error("not connected");
        instance->setUserId(userId);
        instance->showOffers();
        return true;
    } catch (const std::exception& e) {
        log().error("open: failed", e.what());
        return false;
    }
}

}
