/*
 * Turns the store's details answer into the shop's pack list. The base class starts the request
 * and its timer; the answer settles that request here, after the configured packs in `m_items`
 * have been matched by id and given the store's prices, and after held purchases have gone back to
 * the base class for verification.
 */
#include "lib/multiplatform/payment/payment_api_play_store.hpp"

#include <algorithm>

#include "lib/log/log.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("PaymentAPIPlay"); }

// A details entry comes as a JSON text; a record is taken as it is.
Json entryOf(const Json& entry) {
    // Parsing without exceptions gives a discarded value for bad text, which the caller's
    // is_object test then skips.
    if (entry.is_string()) return Json::parse(entry.get<std::string>(), nullptr, false);
    return entry;
}
}

PaymentAPIPlayStore::PaymentAPIPlayStore(const std::string& licenseKey, platform::StoreBilling* billing,
                                         Options options)
    : PaymentAPIMobile("mplay", licenseKey, billing, std::move(options)) {}

void PaymentAPIPlayStore::productDetailsReceived(const std::string& answer) {
    // Taken before parsing, so the timer stops even for a bad answer; when nobody is waiting,
    // prices and purchases are still processed.
    std::optional<Deferred> request = takeItemsRequest();
    Json details = Json::parse(answer, nullptr, false);
    if (details.is_discarded() || !details.is_object()) {
        log().error("productDetailsReceived: answer is not a JSON record");
        if (request) request->reject("payment.itemsInvalid");
        return;
    }
    Items offered;
    const Json list = details.value("details", Json::array());
    for (const Json& raw : list.is_array() ? list : Json::array()) {
        Json entry = entryOf(raw);
        if (!entry.is_object() || !entry.contains("productId") || !entry["productId"].is_string()) {
            log().warn("productDetailsReceived: entry without product id skipped");
            continue;
        }
        const std::string id = entry["productId"].get<std::string>();
        for (const auto& item : m_items.value_or(Items{})) {
            if (item->id != id) continue;
            // Writes through the list's pointer, so the store's price stays in `m_items` too.
            if (entry.contains("price") && entry["price"].is_string()) item->price = entry["price"].get<std::string>();
            offered.push_back(item);
        }
    }
    const Json purchases = details.value("purchases", Json::array());
    for (const Json& purchase : purchases.is_array() ? purchases : Json::array()) verify(purchase, std::nullopt);
    // Quantities 500, 100, 500 become 100, 500, 500, the two equal packs keeping the store's
    // order.
    std::stable_sort(offered.begin(), offered.end(),
                     [](const auto& a, const auto& b) { return a->quantity < b->quantity; });
    log().info("productDetailsReceived:", offered.size(), "of", m_items ? m_items->size() : 0);
    if (request) request->resolve(itemsValue(offered));
}

}
