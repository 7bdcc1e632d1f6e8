#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/multiplatform/offerwall/services/offerwall_service.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

// The offerwall: opens the first registered provider of the preference list for the player
// and passes on its notices that premium currency may have been earned (the game object
// then reloads the account). Without providers it is not available. Owns its services but
// leaves them alone at dispose (they hold nothing of the game's).
class OfferWallAPI : public ExternalBaseAPI {
public:
    void addService(std::unique_ptr<OfferWallService> service);
    void setProviders(std::vector<std::string> providers);
    const std::vector<std::string>& providers() const { return m_providers; }
    OfferWallService* getService(const std::string& name) const;
    bool isAvailable() const;
    // The registered services in the order of the provider list.
    std::vector<OfferWallService*> services() const;
    void open(const std::string& serverId, const std::string& memberId);

    platform::Signal<std::uint32_t> signalPremiumReceived;

private:
    std::vector<std::string> m_providers;
    std::vector<std::unique_ptr<OfferWallService>> m_services;
};

}
