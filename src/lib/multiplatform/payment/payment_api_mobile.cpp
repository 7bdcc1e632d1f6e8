/*
 * Carries a store purchase to a credited account. The store library's signals enter through four
 * listeners; a successful purchase passes through verify, send and answered, and is consumed in
 * the store only after the payment service has credited it. Until then m_payments stores the
 * receipt with its count of attempts, while m_inFlight holds the running exchanges and m_waiting
 * the receipts that came before an account was known. setAccount and checkTransactions send stored
 * receipts again. The pack list has its own path: one pending request, settled by the store's
 * answer, its failure or a timer.
 */
#include "lib/multiplatform/payment/payment_api_mobile.hpp"

#include <exception>

#include <nlohmann/json.hpp>

#include "lib/log/log.hpp"
#include "lib/meta/json_utils.hpp"
#include "platform/vendor/store_billing.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("PaymentAPIMobile"); }

// Only the count from which checkTransactions warns; reaching it stops no attempt. The first
// attempt stores 0, so 10 stands for the eleventh.
constexpr int kManyRetries = 10;

// Gives an empty text when the record has no textual product id, so log lines and consume need no
// check of their own.
std::string productOf(const Json& purchase) {
    if (!purchase.is_object() || !purchase.contains("productId") || !purchase["productId"].is_string()) return "";
    return purchase["productId"].get<std::string>();
}

// The user's own cancellation becomes "cancelled"; other store errors pass unchanged.
std::string storeError(const std::string& error) { return error == "RESULT_USER_CANCELED" ? "cancelled" : error; }

// What a caller gets from one answer of the service: a Payment for a new credit, the reply
// record for a refusal or for a receipt credited before ("already_validated": no new money).
void settleCaller(const Deferred& caller, const Json& reply) {
    if (PaymentService::verdictOf(reply) != PaymentService::Verdict::Credited) {
        caller.reject(reply);
        return;
    }
    auto payment = std::make_shared<Payment>();
    JSONUtils::fromJSON(*payment, reply);
    caller.resolve(Value::object(std::move(payment)));
}
}

// The base is initialised first and copies `provider`, so m_service may then take it over by move.
// Without a store library or a licensing key m_billing is set to null, which is what the other
// methods test to find the store off.
PaymentAPIMobile::PaymentAPIMobile(std::string provider, const std::string& licenseKey, platform::StoreBilling* billing,
                                   Options options)
    : PaymentAPI(provider),
      m_billing(billing),
      m_service(std::move(options.serviceUrl), std::move(provider), options.verifyTimeoutMs) {
    logStore("shared data:");
    if (!m_billing || licenseKey.empty()) {
        log().error("the store is off:", m_billing ? "no licensing key" : "no store library");
        m_billing = nullptr;
        return;
    }
    if (!m_service.configured()) log().error("no payment service address; receipts are kept unsent");
    // The destructor removes these by position, so both orders must match. They are added before
    // init, so a signal raised during init already finds its listener.
    m_listeners = {
        m_billing->signalProductDetailsReceived.add([this](const std::string& a) { productDetailsReceived(a); }),
        m_billing->signalProductDetailsFailed.add([this](const std::string& e) { productDetailsFailed(e); }),
        m_billing->signalPurchaseSucceeded.add([this](const Json& p) { purchaseSucceeded(p); }),
        m_billing->signalPurchaseFailed.add([this](const std::string& e) { purchaseFailed(e); })};
    try {
        // A failure here is only logged: m_billing stays set, and later calls still reach the
        // library.
        m_billing->init(licenseKey, options.debug);
    } catch (const std::exception& e) {
        log().error("store library: init failed", e.what());
    }
}

PaymentAPIMobile::~PaymentAPIMobile() {
    // The timer's callback captures this object and must not fire once it is gone.
    if (m_itemsTimer) platform::EventLoop::current().clearTimeout(m_itemsTimer);
    // The constructor nulls m_billing before it adds any listener, so positions 0 to 3 exist
    // whenever the lines below run.
    if (!m_billing) return;
    m_billing->signalProductDetailsReceived.remove(m_listeners.at(0));
    m_billing->signalProductDetailsFailed.remove(m_listeners.at(1));
    m_billing->signalPurchaseSucceeded.remove(m_listeners.at(2));
    m_billing->signalPurchaseFailed.remove(m_listeners.at(3));
}

// This text identifies a purchase in m_payments and m_inFlight; empty means that the record cannot
// be verified. A receipt object {"b":2,"a":1} gives the same key as {"a":1,"b":2}, namely
// {"a":1,"b":2}.
std::string PaymentAPIMobile::receiptKey(const Json& purchase) {
    if (!purchase.is_object() || !purchase.contains("receipt")) return "";
    const Json& receipt = purchase["receipt"];
    if (receipt.is_string()) return receipt.get<std::string>();
    if (receipt.is_null()) return "";
    // nlohmann::json keeps its keys sorted: the same receipt always writes the same text.
    return nlohmann::json::parse(receipt.dump()).dump();
}

// One request is pending at a time, and a new one rejects its predecessor with "cancelled". Store
// answer, store failure and timer all fetch the request through takeItemsRequest, so the first to
// come settles it and the others find nothing.
Promise PaymentAPIMobile::getItems() {
    if (auto replaced = takeItemsRequest()) replaced->reject("cancelled");
    if (!m_billing) return Promise::rejectedWith("payment.noStore");
    std::vector<std::string> ids;
    Json packs = Json::array();
    for (const auto& item : m_items.value_or(Items{})) {
        ids.push_back(item->id.value_or(""));
        packs.push_back(JSONUtils::toJSON(*item));
    }
    log().info("getItems:", packs);
    Deferred request;
    // Stored before the store is asked, so an answer given from within getProductDetails finds it.
    m_itemsRequest = request;
    m_itemsTimer = platform::EventLoop::current().setTimeout(kItemsTimeoutMs, [this] {
        // This timer has just fired, so takeItemsRequest must not try to clear it.
        m_itemsTimer = 0;
        if (auto expired = takeItemsRequest()) {
            log().error("productDetailsTimeout");
            expired->reject("payment.itemsTimeout");
        }
    });
    try {
        m_billing->getProductDetails(ids);
    } catch (const std::exception& e) {
        log().error("getProductDetails: failed", e.what());
        takeItemsRequest();
        request.reject(std::string(e.what()));
    }
    return request.promise();
}

// Hands over the pending request, if there is one, and stops its timer, so a late time-out cannot
// hit a newer request.
std::optional<Deferred> PaymentAPIMobile::takeItemsRequest() {
    if (m_itemsTimer) platform::EventLoop::current().clearTimeout(m_itemsTimer);
    m_itemsTimer = 0;
    std::optional<Deferred> request = std::move(m_itemsRequest);
    // A moved-from optional still counts as filled; without the reset a second call would hand out
    // an emptied request.
    m_itemsRequest.reset();
    return request;
}

// Product details are not read here; the request is rejected at once instead of being left to its
// time-out.
void PaymentAPIMobile::productDetailsReceived(const std::string&) {
    log().error("productDetailsReceived: ABSTRACT");
    if (auto request = takeItemsRequest()) request->reject("abstract");
}

void PaymentAPIMobile::productDetailsFailed(const std::string& error) {
    log().error("productDetailsFailed:", error);
    if (auto request = takeItemsRequest()) request->reject(storeError(error));
}

Promise PaymentAPIMobile::purchase(const std::string& serverId, const std::string& memberId,
                                   const std::string& itemId) {
    log().info("purchase:", serverId, memberId, itemId);
    if (!m_billing) return Promise::rejectedWith("payment.noStore");
    // Comes before everything that verifies, because a receipt without an account would only be
    // queued. For a pair not seen before, the session stays empty until setAccount brings one.
    keepAccount(serverId, memberId);
    Deferred purchase;
    m_purchase = purchase;
    // Receipts that waited for an account go out now. They carry no caller, so their answers do
    // not settle the purchase started here.
    flushWaiting();
    try {
        m_billing->purchase(itemId);
    } catch (const std::exception& e) {
        log().error("purchase: failed", e.what());
        // Emptied so that a later answer of the store is not taken for this failed purchase.
        m_purchase.reset();
        purchase.reject(std::string(e.what()));
    }
    return purchase.promise();
}

// The store's answer belongs to the purchase that was running when it came; a later
// answer (a purchase the store completes on its own) has no caller.
void PaymentAPIMobile::purchaseSucceeded(const Json& purchase) {
    std::optional<Deferred> caller = std::move(m_purchase);
    m_purchase.reset();
    verify(purchase, std::move(caller));
}

void PaymentAPIMobile::purchaseFailed(const std::string& error) {
    if (!m_purchase) {
        log().error("purchaseFailed:", error);
        return;
    }
    log().info("purchaseFailed:", error);
    Deferred caller = *m_purchase;
    // Emptied before the caller hears of the failure, so a purchase started in reaction to it is
    // not wiped here.
    m_purchase.reset();
    caller.reject(storeError(error));
}

// Three tests stand before the sending: the record must have a readable receipt, no exchange may
// be running for it, and an account must be known. A text is parsed without exceptions, so bad
// JSON ends as an empty key like a missing receipt.
void PaymentAPIMobile::verify(const Json& given, std::optional<Deferred> caller) {
    Json purchase = given.is_string() ? Json::parse(given.get<std::string>(), nullptr, false) : given;
    const std::string key = purchase.is_discarded() ? std::string() : receiptKey(purchase);
    if (key.empty()) {
        log().error("purchaseTransactionSucceeded: unreadable purchase record");
        if (caller) caller->reject("payment.badPurchase");
        return;
    }
    if (auto running = m_inFlight.find(key); running != m_inFlight.end()) {
        // One receipt, one exchange: a second caller hears the first one's answer.
        if (caller) {
            Deferred later = *caller;
            // These callbacks capture only the second caller and nothing of this member, so they
            // need no test of whether it still lives.
            running->second.then([later](const Value& reply) { settleCaller(later, reply.json()); },
                                 [later](const Value& failure) { later.reject(failure); });
        }
        return;
    }
    // purchase() keeps an account before its caller exists, so the purchases that wait here are
    // ones the store reported on its own.
    if (!m_account) {
        // No account to credit yet: the receipt is kept and goes out once one is known.
        Json& stored = m_payments.data[key];
        if (!stored.is_object()) stored = Json{{"retry", -1}, {"data", purchase}};
        saveStore();
        bool queued = false;
        // The store may report the same receipt again while it waits; it is queued once.
        for (const Json& w : m_waiting) queued = queued || receiptKey(w) == key;
        if (!queued) m_waiting.push_back(purchase);
        log().info("verify: waits for the account", productOf(purchase));
        return;
    }
    send(key, purchase, std::move(caller));
}

void PaymentAPIMobile::send(const std::string& key, const Json& purchase, std::optional<Deferred> caller) {
    // Indexing creates a null entry for a new receipt, which the next line fills; a known one
    // keeps its count. The count of -1 means never sent: the first attempt makes it 0, the second
    // 1.
    Json& stored = m_payments.data[key];
    if (!stored.is_object()) stored = Json{{"retry", -1}, {"data", purchase}};
    if (!m_service.configured()) {
        saveStore();  // kept, unsent and unconsumed, for a build that knows the service
        log().error("verify: no payment service address", productOf(purchase));
        if (caller) caller->reject("payment.noService");
        return;
    }
    stored["retry"] = (stored["retry"].is_number_integer() ? stored["retry"].get<int>() : -1) + 1;
    saveStore();  // the attempt counts before the request goes out
    // Tells the callbacks whether this member still exists; they must test it before they touch a
    // field.
    std::weak_ptr<int> alive = m_life;
    Promise exchange = m_service.verify(purchase, *m_account, acceptLocalPayment);
    // Registered before the callbacks are attached, so that their erase finds the entry.
    m_inFlight.emplace(key, exchange);
    exchange.then(
        [this, alive, key, purchase, caller](const Value& reply) {
            if (alive.expired()) {
                // The receipt is still stored, so it is verified again once a later boot sets its
                // account.
                if (caller) caller->reject("cancelled");
                return;
            }
            // Removed before the answer is handled, so a repeat of this receipt starts a new
            // exchange instead of joining a finished one.
            m_inFlight.erase(key);
            answered(key, purchase, reply.json(), caller);
        },
        [this, alive, key, purchase, caller](const Value& failure) {
            // A failed exchange is no verdict: the receipt and its count stay stored for a later
            // round.
            if (!alive.expired()) {
                m_inFlight.erase(key);
                log().error("purchaseTransactionSucceeded: crediting failed", productOf(purchase), failure);
            }
            if (caller) caller->reject(failure);
        });
}

// A refusal leaves the receipt stored and unconsumed. Both other verdicts consume it, drop it from
// storage and then report it: to the caller if there is one, else through signalPaymentReceived. A
// receipt credited before is a rejection for a caller, but a Payment marked alreadyValidated for
// the signal's listeners.
void PaymentAPIMobile::answered(const std::string& key, const Json& purchase, const Json& reply,
                                std::optional<Deferred> caller) {
    const PaymentService::Verdict verdict = PaymentService::verdictOf(reply);
    if (verdict == PaymentService::Verdict::Refused) {
        log().warn("verify: refused", productOf(purchase), reply.value("error", Json(nullptr)));
        if (caller) caller->reject(reply);
        return;
    }
    // Credited now or before: only now may the store forget the purchase.
    if (m_billing) {
        try {
            // A failure here does not hold back the credit: the receipt is dropped and the payment
            // reported all the same.
            m_billing->consume(productOf(purchase), key);
        } catch (const std::exception& e) {
            log().error("consume: failed", productOf(purchase), e.what());
        }
    }
    m_payments.data.erase(key);
    saveStore();
    if (caller) {
        settleCaller(*caller, reply);
        return;
    }
    auto payment = std::make_shared<Payment>();
    JSONUtils::fromJSON(*payment, reply);
    payment->alreadyValidated = verdict == PaymentService::Verdict::AlreadyValidated;
    log().info("verify: credited for no caller", productOf(purchase), payment->alreadyValidated);
    signalPaymentReceived.dispatch(*payment);  // last: a listener may reboot and drop this member
}

void PaymentAPIMobile::keepAccount(const std::string& serverId, const std::string& memberId) {
    // For the same pair the session that setAccount gave is kept; replacing the account would
    // empty it.
    if (m_account && m_account->serverId == serverId && m_account->memberId == memberId) return;
    m_account = PaymentService::Account{serverId, memberId, ""};
}

void PaymentAPIMobile::setAccount(const std::string& serverId, const std::string& memberId, const std::string& sid) {
    const bool newAccount = !m_account || m_account->serverId != serverId || m_account->memberId != memberId;
    // Set before any receipt goes out, as send reads the account and its session from here. For a
    // known account this renews the session, and only the waiting receipts follow.
    m_account = PaymentService::Account{serverId, memberId, sid};
    if (!newAccount) {
        flushWaiting();
        return;
    }
    // The first account of this boot: receipts a crash or a cut left stored go out now, not
    // only when the shop next lists the store's purchases.
    m_waiting.clear();  // every waiting receipt is stored, and goes out below
    // A copy, because verify and send write to m_payments.data while the loop runs. Receipts
    // already in an exchange are passed over by verify.
    const Json stored = m_payments.data;
    for (const auto& [key, record] : stored.items()) {
        if (record.is_object() && record.contains("data")) verify(record["data"], std::nullopt);
    }
}

void PaymentAPIMobile::checkTransactions(const std::string& serverId, const std::string& memberId) {
    keepAccount(serverId, memberId);
    m_waiting.clear();  // every waiting receipt is stored, and goes out below
    // Copied for the same reason as in setAccount: each verify may change the stored records.
    const Json stored = m_payments.data;
    for (const auto& [key, record] : stored.items()) {
        if (!record.is_object() || !record.contains("data")) continue;
        const int retry = record.value("retry", 0);
        // A receipt is never consumed unpaid, however often it was refused: it stays for
        // the service to credit, and the store keeps listing it.
        if (retry >= kManyRetries) log().warn("checkTransactions: still unverified", productOf(record["data"]), retry);
        verify(record["data"], std::nullopt);
    }
}

void PaymentAPIMobile::flushWaiting() {
    if (!m_account || m_waiting.empty()) return;
    // Taken out whole before the loop, so each receipt goes out once and the list may change
    // during the calls.
    std::vector<Json> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const Json& purchase : waiting) verify(purchase, std::nullopt);
}

// The result tells only whether the save was queued. A write that fails later reaches the
// callback, which logs it and captures nothing of this member.
bool PaymentAPIMobile::saveStore() {
    const bool queued = m_payments.save([](const std::string& error) {
        if (!error.empty()) log().error("payments: not saved", error);
    });
    if (!queued) log().error("payments: not saved");
    return queued;
}

// Logs the number of receipts and their product ids; the receipt texts, which serve as keys, stay
// out of the log.
void PaymentAPIMobile::logStore(const char* what) const {
    Json products = Json::array();
    for (const auto& [key, record] : m_payments.data.items()) {
        products.push_back(record.is_object() && record.contains("data") ? Json(productOf(record["data"])) : Json(""));
    }
    log().info(what, m_payments.data.size(), products);
}

}
