/*
 * Keeps two lists: the services it owns, in order of registration, and the provider names, in
 * order of preference. Registering a service appends its name, while setProviders replaces all
 * names, so it has to come after the registrations to decide the order. Opening takes the first
 * name that has a service; premium notices are passed on from every registered service, whether or
 * not its name is listed.
 */
#include "lib/multiplatform/offerwall/offerwall_api.hpp"

#include "lib/log/log.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("OfferWallAPI"); }

Json namesJson(const std::vector<std::string>& names) {
    Json list = Json::array();
    for (const auto& n : names) list.push_back(n);
    return list;
}
}

void OfferWallAPI::addService(std::unique_ptr<OfferWallService> service) {
    if (!service) return;
    // Read before the move below, which leaves `service` null.
    m_providers.push_back(service->name());
    // The service lives as long as this API, so the forwarding needs no disconnection.
    service->signalPremiumReceived.add([this](std::uint32_t quantity) {
        log().info("premiumReceived:", quantity);
        signalPremiumReceived.dispatch(quantity);
    });
    m_services.push_back(std::move(service));
}

void OfferWallAPI::setProviders(std::vector<std::string> providers) {
    m_providers = std::move(providers);
    log().info("providers:", namesJson(m_providers));
}

OfferWallService* OfferWallAPI::getService(const std::string& name) const {
    for (const auto& s : m_services) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

bool OfferWallAPI::isAvailable() const { return !services().empty(); }

// Names without a registered service are skipped, and a name listed twice yields its service
// twice.
std::vector<OfferWallService*> OfferWallAPI::services() const {
    std::vector<OfferWallService*> found;
    for (const auto& name : m_providers) {
        if (OfferWallService* s = getService(name)) found.push_back(s);
    }
    return found;
}

void OfferWallAPI::open(const std::string& serverId, const std::string& memberId) {
    auto available = services();
    if (available.empty()) {
        log().warn("open: no provider");
        return;
    }
    // Server "3" and member "42" become the user id "3-42".
    available.front()->open(serverId + "-" + memberId);
}

}
