/*
 * Holds the configured packs and gives the answers of a platform without a store. setItems turns
 * records into PaymentItem objects, and getItems wraps them as a promise value; the other methods
 * are defaults for the store variants to override.
 */
#include "lib/multiplatform/payment/payment_api.hpp"

#include "lib/log/log.hpp"
#include "lib/meta/json_utils.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("PaymentAPI"); }
}

PaymentAPI::PaymentAPI(std::string provider) : m_provider(std::move(provider)) {}

void PaymentAPI::setItems(const Json& list) {
    log().info("setItems:", list);
    // Built aside and put in place whole. Anything but an array gives an empty set of packs, which
    // getItems resolves as an empty list and not as the absent value it gives before setItems.
    Items items;
    if (list.is_array()) {
        for (const Json& entry : list) {
            auto item = std::make_shared<PaymentItem>();
            JSONUtils::fromJSON(*item, entry);
            items.push_back(std::move(item));
        }
    }
    m_items = std::move(items);
}

Value PaymentAPI::itemsValue(const Items& items) {
    ValueList values;
    for (const auto& item : items) values.push_back(Value::object(item));
    return Value::list(std::move(values));
}

Promise PaymentAPI::getItems() { return Promise::resolvedWith(m_items ? itemsValue(*m_items) : Value()); }

Promise PaymentAPI::openExternal(const std::string&, const std::string&, double) { return Promise::resolvedWith(true); }

Promise PaymentAPI::purchase(const std::string& serverId, const std::string& memberId, const std::string& itemId) {
    log().error("purchase: ABSTRACT", serverId, memberId, itemId);
    return Promise::rejectedWith("abstract");
}

void PaymentAPI::checkTransactions(const std::string&, const std::string&) {}

void PaymentAPI::setAccount(const std::string&, const std::string&, const std::string&) {}

}
