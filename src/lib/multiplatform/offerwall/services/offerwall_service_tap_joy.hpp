#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "lib/multiplatform/offerwall/services/offerwall_service.hpp"

namespace platform {
struct TapJoyEvent;
}

namespace lib {

class TapJoy;

// The Tapjoy offerwall, on the shared connection, titled "Tap Joy". Once the connection is
// ready it listens to the instance: earned points ("TJ_EARNED_TAP_POINTS") and a closed
// offerwall or full-screen ad ("TJ_VIEW_CLOSED" of view type 0 or 1) become premium notices;
// the game then reloads the account, whatever the quantity. Its listeners go with it.
class OfferWallServiceTapJoy : public OfferWallService {
public:
    explicit OfferWallServiceTapJoy(std::shared_ptr<TapJoy> tapJoy);
    ~OfferWallServiceTapJoy() override;

    std::string name() const override { return "TapJoy"; }
    // False, logged "open: failed", before the connection has succeeded or when it throws.
    bool open(const std::string& userId) override;

    // The quantity of an earned-points value: its leading digits as an integer ("12.7" gives
    // 12), or 1 when that gives no number or 0; capped at the largest 32-bit count.
    static std::uint32_t earnedQuantity(const std::string& value);

private:
    void listenToInstance();
    void onEvent(const platform::TapJoyEvent& event);

    std::shared_ptr<TapJoy> m_tapJoy;
    platform::SignalConnection m_onReady = 0;
    platform::SignalConnection m_onEvent = 0;
};

}
