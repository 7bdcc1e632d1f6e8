#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/multiplatform/payment/payment_api.hpp"
#include "lib/multiplatform/payment/payment_service.hpp"
#include "lib/utils/local_data.hpp"
#include "platform/runtime/event_loop.hpp"

namespace platform {
class StoreBilling;
}

namespace lib {

// Store payments on a phone, over the store's purchase library (`billing`: not owned,
// outlives this; null where the platform has none). Every receipt goes to the game's
// payment service, which credits the account; only a credit (or "already_validated") lets
// the purchase be consumed in the store. Without the library or without a licensing key the
// store is off: the member never calls the library, and the shop and purchases reject
// "payment.noStore" at once. Without the service's address receipts are kept, unsent.
//
//   getItems()  -> billing.getProductDetails(ids), 10 s timer -> details event (variant)
//   purchase()  -> billing.purchase(id) -> purchase event -> verify(record, that purchase)
//   verify(record, caller?)
//     no account yet (no caller) -> waits for setAccount/purchase/checkTransactions
//   setAccount(a new account) -> verify every stored receipt, for no caller
//     "payments"[key].retry += 1, saved -> PaymentService.verify (30 s)
//       credited / already_validated -> billing.consume, record deleted, saved
//                                       -> caller resolves (a new credit) or is rejected with
//                                          the reply (already_validated), or signalPaymentReceived
//       refused / unreadable / failed -> record kept, caller rejected
//
// The "payments" store maps each receipt key to {retry, data: the purchase record}; it is
// logged only as a count and product ids. The member detaches from the library and drops
// every late answer when destroyed (a reboot builds another over the same library).
class PaymentAPIMobile : public PaymentAPI {
public:
    static constexpr double kItemsTimeoutMs = 10000;
    static constexpr std::uint32_t kVerifyTimeoutMs = 30000;

    struct Options {
        std::string serviceUrl;  // "https://host" of the game's web service (a setting)
        std::uint32_t verifyTimeoutMs = kVerifyTimeoutMs;
#ifdef NDEBUG
        bool debug = false;
#else
        bool debug = true;
#endif
    };

    PaymentAPIMobile(std::string provider, const std::string& licenseKey, platform::StoreBilling* billing,
                     Options options);
    ~PaymentAPIMobile() override;

    Promise getItems() override;
    bool canPurchase() const override { return true; }
    Promise purchase(const std::string& serverId, const std::string& memberId, const std::string& itemId) override;
    void checkTransactions(const std::string& serverId, const std::string& memberId) override;
    void setAccount(const std::string& serverId, const std::string& memberId, const std::string& sid) override;

    // The key a receipt is stored under: the receipt when it is a text, else its record as
    // compact JSON with its keys sorted, so one receipt keeps one key whatever the order the
    // library gives its fields in. Empty when the record has no receipt.
    static std::string receiptKey(const Json& purchase);
    // The stored receipts (for tests and diagnostics); never logged whole.
    const LocalData& payments() const { return m_payments; }

protected:
    // The library's details answer (its JSON text); a store variant reads it and settles the
    // pending request. This phone base knows no answer format.
    virtual void productDetailsReceived(const std::string& answer);
    // Stops the timer and hands over the pending product-list request, if any.
    std::optional<Deferred> takeItemsRequest();
    // Verifies one purchase record (a record or its JSON text) for `caller`, or for none.
    void verify(const Json& purchase, std::optional<Deferred> caller);
    platform::StoreBilling* billing() const { return m_billing; }

private:
    void productDetailsFailed(const std::string& error);
    void purchaseSucceeded(const Json& purchase);
    void purchaseFailed(const std::string& error);
    void send(const std::string& key, const Json& purchase, std::optional<Deferred> caller);
    void answered(const std::string& key, const Json& purchase, const Json& reply, std::optional<Deferred> caller);
    void flushWaiting();
    void keepAccount(const std::string& serverId, const std::string& memberId);
    bool saveStore();
    void logStore(const char* what) const;

    platform::StoreBilling* m_billing;
    PaymentService m_service;
    LocalData m_payments{"payments"};
    std::optional<Deferred> m_itemsRequest;
    platform::EventLoop::TimerId m_itemsTimer = 0;
    std::optional<Deferred> m_purchase;  // the running purchase, until the store answers it
    std::optional<PaymentService::Account> m_account;
    std::vector<Json> m_waiting;                // purchases found before any account was known
    std::map<std::string, Promise> m_inFlight;  // receipt key -> its verification
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::vector<platform::SignalConnection> m_listeners;
};

}
