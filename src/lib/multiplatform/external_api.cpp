/*
 * Builds the default set of services and later disposes whichever ones are then in place. Start-up
 * may swap members between the two, so the list of pointers is read at dispose time.
 */
#include "lib/multiplatform/external_api.hpp"

namespace lib {

// The graph prefix is present but empty, so getFriends takes its query form.
ExternalAPI::ExternalAPI(platform::AppStage& stage)
    : device(std::make_unique<DeviceAPI>(stage)),
      payment(std::make_unique<PaymentAPI>()),
      facebook(std::make_unique<FacebookAPI>(std::nullopt, std::nullopt, "")),
      network(std::make_unique<NetworkAPI>()),
      push(std::make_unique<PushAPI>()),
      analytics(std::make_unique<AnalyticsAPI>()),
      ads(std::make_unique<AdsAPI>()),
      offerwall(std::make_unique<OfferWallAPI>()),
      videos(std::make_unique<VideosAPI>()),
      achievements(std::make_unique<AchievementsAPI>()),
      twitter(std::make_unique<TwitterAPI>()) {}

ExternalAPI::~ExternalAPI() = default;

void ExternalAPI::dispose() {
    // This order is written out because it differs from the order in which the members are
    // declared.
    ExternalBaseAPI* order[] = {payment.get(),      facebook.get(), network.get(), push.get(),      device.get(),
                                analytics.get(),    ads.get(),      banners.get(), offerwall.get(), videos.get(),
                                achievements.get(), twitter.get(),  rating.get(),  config.get()};
    for (ExternalBaseAPI* member : order) {
        if (member) member->dispose();
    }
}

}
