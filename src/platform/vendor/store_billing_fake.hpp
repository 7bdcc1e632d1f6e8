#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/vendor/store_billing.hpp"

namespace platform {

// A scripted app store that outlives the payment members built over it, as the phone's
// store outlives a boot: it knows some products, holds every purchase until it is consumed
// and lists those in each details answer. The test decides when and how the store answers:
// answerDetails(), failDetails(error), completePurchase(), failPurchase(error).
class StoreBillingFake final : public StoreBilling {
public:
    using Json = nlohmann::ordered_json;

    std::vector<std::pair<std::string, std::string>> products;  // id, the store's price text
    std::vector<Json> unconsumed;                               // purchase records still held
    std::vector<std::string> initKeys;
    std::vector<bool> initDebug;
    std::vector<std::vector<std::string>> detailsAsked;
    std::vector<std::string> purchasesAsked;
    std::vector<std::pair<std::string, std::string>> consumed;  // product id, receipt key
    bool purchasesAsText = false;                               // the library hands the record as its JSON text
    int orders = 0;

    void init(const std::string& licenseKey, bool debug) override {
        initKeys.push_back(licenseKey);
        initDebug.push_back(debug);
    }
    void getProductDetails(const std::vector<std::string>& ids) override { detailsAsked.push_back(ids); }
    void purchase(const std::string& productId) override { purchasesAsked.push_back(productId); }
    void consume(const std::string& productId, const std::string& receiptKey) override {
        consumed.emplace_back(productId, receiptKey);
        for (auto it = unconsumed.begin(); it != unconsumed.end(); ++it) {
            if ((*it)["productId"] == productId && sameReceipt((*it)["receipt"], receiptKey)) {
                unconsumed.erase(it);
                return;
            }
        }
    }

    // Details of the last asked ids the store knows, in the store's own order (`products`).
    void answerDetails() {
        Json answer{{"details", Json::array()}, {"purchases", unconsumed}};
        const std::vector<std::string> asked = detailsAsked.empty() ? std::vector<std::string>{} : detailsAsked.back();
        for (const auto& [id, price] : products) {
            for (const std::string& a : asked) {
                if (a == id) answer["details"].push_back(Json{{"productId", id}, {"price", price}}.dump());
            }
        }
        signalProductDetailsReceived.dispatch(answer.dump());
    }
    void failDetails(const std::string& error) { signalProductDetailsFailed.dispatch(error); }

    // The last asked purchase goes through: a new order, held until consumed.
    Json completePurchase() {
        ++orders;
        const std::string id = purchasesAsked.empty() ? std::string() : purchasesAsked.back();
        const std::string n = std::to_string(orders);
        Json signedData{{"orderId", "GPA.000" + n}, {"productId", id}, {"purchaseToken", "token-" + n}};
        Json record{{"productId", id},
                    {"receiptType", "GooglePlay"},
                    {"receipt", Json{{"signedData", signedData.dump()}, {"signature", "signature-" + n}}}};
        unconsumed.push_back(record);
        signalPurchaseSucceeded.dispatch(purchasesAsText ? Json(record.dump()) : record);
        return record;
    }
    void failPurchase(const std::string& error) { signalPurchaseFailed.dispatch(error); }

private:
    // The key names the receipt: its text, or its record's JSON in any key order.
    static bool sameReceipt(const Json& receipt, const std::string& key) {
        if (receipt.is_string()) return receipt.get<std::string>() == key;
        nlohmann::json parsed = nlohmann::json::parse(key, nullptr, false);
        return !parsed.is_discarded() && parsed == nlohmann::json::parse(receipt.dump());
    }
};

}
