#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"

namespace lib {

class MiniGame;
class MiniGameServer;
struct Payment;
struct PaymentItem;

// The premium currency ("bucks"): the account's `premium`, spent on the device at once and
// told to the server by a queued "/premium" action; bought in store packs through the store
// payment service, which has the receipt verified and the account credited on the server;
// credited for free by the offerwall. Opens its shop (the payment dialog) once at a time.
// The game object owns one and runs init() during the boot.
class MiniGamePayments {
public:
    explicit MiniGamePayments(MiniGame& game);
    virtual ~MiniGamePayments();

    // Hands the device type's price list to the store service and listens to offerwall credits,
    // to the server client's connections (each hands the account to the store service, which
    // then verifies the receipts a cut left stored) and to credits recovered for no purchase.
    void init();
    // True when spent; false (and the shop opens) when the balance is too small.
    virtual bool consumePremium(std::int64_t quantity, const std::string& type, const Json& opt = nullptr);
    void showPayments();
    // Buys one pack; settles with the verified Payment.
    Promise purchaseItem(const std::shared_ptr<PaymentItem>& item);
    void showOfferwall();
    bool isOpen() const { return m_open; }

    const std::string premiumLangKey = "general.premium";

protected:
    void showItems(const Value& items);
    Promise offerwallItemsReceived(std::uint32_t premium = 0);
    // A purchase of an earlier boot, credited now: the account is reloaded, so the premium
    // shown is the server's.
    void paymentReceived(const Payment& payment);
    void handAccount();

private:
    MiniGame& m_game;  // owns this
    bool m_open = false;
    std::uint64_t m_offerwallConnection = 0;
    std::uint64_t m_paymentConnection = 0;
    MiniGameServer* m_listenedServer = nullptr;  // not owned: the game object's, when listened to
    std::uint64_t m_connectedConnection = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
