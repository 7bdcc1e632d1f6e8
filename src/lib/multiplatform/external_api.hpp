#pragma once
#include <memory>

#include "lib/multiplatform/achievements/achievements_api.hpp"
#include "lib/multiplatform/ads/ads_api.hpp"
#include "lib/multiplatform/analytics/analytics_api.hpp"
#include "lib/multiplatform/banners/banners_api.hpp"
#include "lib/multiplatform/config/config_api.hpp"
#include "lib/multiplatform/device/device_api.hpp"
#include "lib/multiplatform/facebook/facebook_api.hpp"
#include "lib/multiplatform/network/network_api.hpp"
#include "lib/multiplatform/offerwall/offerwall_api.hpp"
#include "lib/multiplatform/payment/payment_api.hpp"
#include "lib/multiplatform/push/push_api.hpp"
#include "lib/multiplatform/rating/rating_api.hpp"
#include "lib/multiplatform/twitter/twitter_api.hpp"
#include "lib/multiplatform/videos/videos_api.hpp"

namespace platform {
class AppStage;
}

namespace lib {

// The one object through which the game reaches the device and the outside vendors: one
// member per concern. The constructor fills every member a platform without the facility
// would have (banners, rating and config stay empty); the start-up then replaces members
// by its platform's variants and registers vendor services. The hub owns its members: a
// replaced member is destroyed with the old pointer, without dispose(). The game object
// keeps the hub as `external`; one hub serves one boot.
class ExternalAPI {
public:
    explicit ExternalAPI(platform::AppStage& stage);
    ~ExternalAPI();
    ExternalAPI(const ExternalAPI&) = delete;
    ExternalAPI& operator=(const ExternalAPI&) = delete;

    // payment, facebook, network, push, device, analytics, ads, banners, offerwall, videos,
    // achievements, twitter, rating, config; absent members are skipped.
    void dispose();

    std::unique_ptr<DeviceAPI> device;
    std::unique_ptr<BannersAPI> banners;
    std::unique_ptr<RatingAPI> rating;
    std::unique_ptr<ConfigAPI> config;
    std::unique_ptr<PaymentAPI> payment;
    std::unique_ptr<FacebookAPI> facebook;
    std::unique_ptr<NetworkAPI> network;
    std::unique_ptr<PushAPI> push;
    std::unique_ptr<AnalyticsAPI> analytics;
    std::unique_ptr<AdsAPI> ads;
    std::unique_ptr<OfferWallAPI> offerwall;
    std::unique_ptr<VideosAPI> videos;
    std::unique_ptr<AchievementsAPI> achievements;
    std::unique_ptr<TwitterAPI> twitter;
};

}
