#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/multiplatform/payment/payment.hpp"
#include "lib/multiplatform/payment/payment_item.hpp"
#include "lib/promise/promise.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

// Store payments. This base is a platform without a store: the shop shows the configured
// packs as they are and a purchase rejects "abstract". Store variants derive from it and
// credit through the game's payment service. Owned by the services hub.
class PaymentAPI : public ExternalBaseAPI {
public:
    using Items = std::vector<std::shared_ptr<PaymentItem>>;

    explicit PaymentAPI(std::string provider = {});

    // Rebuilds the packs from configuration records, in the list's order.
    void setItems(const Json& list);
    const std::optional<Items>& items() const { return m_items; }
    const std::string& provider() const { return m_provider; }

    // The packs to show, as a list of PaymentItem objects (absent before setItems).
    virtual Promise getItems();
    virtual bool isExternal() const { return false; }
    // Whether a store stands behind the packs: without one nothing can be bought.
    virtual bool canPurchase() const { return false; }
    virtual Promise openExternal(const std::string& serverId, const std::string& memberId, double credits);
    // A credited Payment, or a rejection.
    virtual Promise purchase(const std::string& serverId, const std::string& memberId, const std::string& itemId);
    virtual void checkTransactions(const std::string& serverId, const std::string& memberId);
    // The account that verifications are made for, once the game server has given it (the
    // session `sid` goes with every verification); the shell gives it at every connection.
    // Purchases the store still held before then wait for it; a new account also has the
    // stored receipts verified again. A platform without a store keeps nothing.
    virtual void setAccount(const std::string& serverId, const std::string& memberId, const std::string& sid);

    void setHH(bool available) { m_hh = available; }
    bool hhAvailable() const { return m_hh; }

    bool acceptLocalPayment = false;
    // A purchase credited outside a running purchase (one the store still held, or one the
    // service had already credited): the shell reloads the account from the game server.
    platform::Signal<const Payment&> signalPaymentReceived;

protected:
    // The packs as the promise value: a list of PaymentItem objects.
    static Value itemsValue(const Items& items);

    std::optional<Items> m_items;
    std::string m_provider;
    bool m_hh = false;
};

}
