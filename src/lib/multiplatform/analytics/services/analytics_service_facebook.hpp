#pragma once
#include <memory>

#include "lib/multiplatform/analytics/services/analytics_service.hpp"

namespace lib {

class FacebookAPI;

// Reports the install to the social network (its SDK's install report); every other report
// ends in the base's warning. It reads the hub's social-network member each time rather than
// keeping the member it was built with, so a member replaced on the hub later is never
// reached through a stale pointer. `facebook` is the hub's member slot (outlives this).
class AnalyticsServiceFacebook : public AnalyticsService {
public:
    explicit AnalyticsServiceFacebook(const std::unique_ptr<FacebookAPI>& facebook);

    void trackInstall() override;

private:
    const std::unique_ptr<FacebookAPI>& m_facebook;
};

}
