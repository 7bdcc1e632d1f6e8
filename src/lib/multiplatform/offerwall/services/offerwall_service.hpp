#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_service.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

// One offerwall network: opens its offerwall for a player and reports that premium
// currency may have been earned. This base opens nothing. Owned by OfferWallAPI.
class OfferWallService : public ExternalBaseService {
public:
    // The title defaults to the short name.
    explicit OfferWallService(std::optional<std::string> title = std::nullopt) : m_title(std::move(title)) {}

    // The class name without "OfferWallService" ("TapJoy").
    virtual std::string name() const { return ""; }
    std::string title() const { return m_title ? *m_title : name(); }
    // Whether the offerwall was opened.
    virtual bool open(const std::string& userId) {
        (void)userId;
        return false;
    }

    platform::Signal<std::uint32_t> signalPremiumReceived;

private:
    std::optional<std::string> m_title;
};

}
