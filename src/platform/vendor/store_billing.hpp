#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/signals/signal.hpp"

namespace platform {

// The app store's in-app purchase library as the payment member uses it. Calls:
//   init(licenseKey, debug)             once, before anything else
//   getProductDetails(ids)              answered by one of the two details events
//   purchase(productId)                 answered by one of the two purchase events
//   consume(productId, receiptKey)      the purchase is used up and leaves the store
// Events, on the loop's thread:
//   signalProductDetailsReceived(text)  JSON text {details: [JSON texts {productId, price}],
//                                       purchases: [purchase records still unconsumed]}
//   signalProductDetailsFailed(error)   the library's error text ("RESULT_USER_CANCELED", ...)
//   signalPurchaseSucceeded(record)     the purchase record, or its JSON text:
//                                       {productId, receiptType, receipt}
//   signalPurchaseFailed(error)
// This base is a platform without a store: nothing is ever answered.
class StoreBilling {
public:
    virtual ~StoreBilling() = default;

    virtual void init(const std::string& licenseKey, bool debug) { (void)licenseKey, (void)debug; }
    virtual void getProductDetails(const std::vector<std::string>& productIds) { (void)productIds; }
    virtual void purchase(const std::string& productId) { (void)productId; }
    virtual void consume(const std::string& productId, const std::string& receiptKey) {
        (void)productId, (void)receiptKey;
    }

    Signal<const std::string&> signalProductDetailsReceived;
    Signal<const std::string&> signalProductDetailsFailed;
    Signal<const nlohmann::ordered_json&> signalPurchaseSucceeded;
    Signal<const std::string&> signalPurchaseFailed;
};

}
