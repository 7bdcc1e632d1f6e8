#pragma once
#include "lib/multiplatform/ads/services/ads_service.hpp"

namespace lib {

// The logging-only ad service AdsAPI always registers first: it "shows" by writing a line,
// so the rotation can be watched in the log on a build without an ad network.
class AdsServiceTest : public AdsService {
public:
    std::string name() const override { return "Test"; }
    void startup() override;
    void show() override;
};

}
