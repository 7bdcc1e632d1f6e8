#pragma once
#include "lib/multiplatform/payment/payment_api_mobile.hpp"

namespace lib {

// The Android store build's payments (Google Play, provider "mplay"). It reads the store's
// details answer: the configured packs the store knows, with the store's price texts,
// sorted by quantity from the smallest; and every purchase the store still holds
// unconsumed is verified again, before the list resolves. Logs under "PaymentAPIPlay".
// `licenseKey` is the store's licensing key: a setting, empty unless the build configures it.
class PaymentAPIPlayStore : public PaymentAPIMobile {
public:
    PaymentAPIPlayStore(const std::string& licenseKey, platform::StoreBilling* billing, Options options = {});

protected:
    void productDetailsReceived(const std::string& answer) override;
};

}
