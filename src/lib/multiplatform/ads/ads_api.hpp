#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/multiplatform/ads/services/ads_service.hpp"
#include "lib/multiplatform/external_base_api.hpp"
#include "lib/utils/local_data.hpp"

namespace lib {

// When a full-screen interstitial may be shown, and by which ad service. Three rules: a
// least interval between two interstitials that depends on the days since the first launch
// (the store "AdsAPI" keeps `firstDate`); a rotation among the services weighted by their
// `rate`; and no ads for a paying player except from services marked `forPayer`.
// Built with the hub (the test service first); init() takes the configuration's ads entry.
//   construction -> addService (start-up) -> init + isPayer (game object) -> startup -> show...
class AdsAPI : public ExternalBaseAPI {
public:
    static constexpr double kDayMs = 86400000;

    AdsAPI();

    // `json`: one entry or a list of entries; the entry of `country`, else the last without
    // countries. `registrationTime`: the account's age in ms, which may move firstDate back.
    void init(const Json& json, const std::optional<std::string>& country = std::nullopt, double registrationTime = 0);
    void extendService(const Json& setting);
    AdsService* getService(const std::string& className) const;
    // Its credit starts at its rate times a uniform random number in [0, 1).
    void addService(std::unique_ptr<AdsService> service);
    void startup();
    // True when a service was asked to show an interstitial.
    bool show();
    void dispose() override;

    // The least interval at this moment, in ms; infinite when no record of the table applies.
    double minimumInterval() const;
    double firstDate() const;

    bool isPayer = false;
    Json frequency = nullptr;  // [{days, minTime}], unset until init

private:
    bool eligible(const AdsService& service) const { return !isPayer || service.forPayer; }
    std::string label(const AdsService& service) const;

    LocalData m_shared{"AdsAPI"};
    std::vector<std::unique_ptr<AdsService>> m_services;
    // When the last interstitial was shown; 0 at every boot, so a boot starts without cooldown.
    double m_date = 0;
};

}
