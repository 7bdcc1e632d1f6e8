/*
 * Logs the service's current rate at each start-up and show call.
 */
#include "lib/multiplatform/ads/services/ads_service_test.hpp"

#include "lib/log/log.hpp"

namespace lib {

void AdsServiceTest::startup() { Log::use("AdsServiceTest").info("startup", rate); }
void AdsServiceTest::show() { Log::use("AdsServiceTest").info("show", rate); }

}
