/*
 * Runs the Play Store payment member against a fake store, a scripted HTTP sender and a manual
 * loop, so store answers, service replies and timeouts happen on command. A purchase goes from the
 * store into a saved receipt and then into a verification request. It is consumed, and its receipt
 * deleted, once the service reports it credited or already validated; other outcomes keep both for
 * a later try. Replies settle promises through the loop's queue, so tests run the loop before
 * reading those results.
 */
#include "lib/multiplatform/payment/payment_api_play_store.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/utils/local_data.hpp"
#include "platform/runtime/http_form.hpp"
#include "platform/vendor/store_billing_fake.hpp"
#include "support/scripted_http_sender.hpp"

namespace {

using lib::Json;
using lib::Payment;
using lib::PaymentAPIPlayStore;
using lib::PaymentItem;
using lib::Promise;
using lib::Value;

// Quantities rise from 10 to 100, so index 1 is mplay_4.99usd. The dollar prices are the game's
// own, which the store's price text replaces.
const Json kPacks = Json::parse(R"([
  {"id": "mplay_0.99usd", "quantity": 10, "bonus": 0, "price": "$0.99"},
  {"id": "mplay_4.99usd", "quantity": 50, "bonus": 5, "price": "$4.99"},
  {"id": "mplay_9.99usd", "quantity": 100, "bonus": 20, "price": "$9.99"}])");

// Makes fields easy to look up by name. Indexing a missing name gives an empty string and inserts
// it, so presence is tested with count.
std::map<std::string, std::string> fieldsOf(const platform::HttpRequest& r) {
    return {r.fields.begin(), r.fields.end()};
}

platform::HttpReply ok(const std::string& body) {
    platform::HttpReply r;
    r.status = 200;
    r.body = body;
    return r;
}

// Expects each value to hold a PaymentItem; one without an id shows up as an empty string instead
// of vanishing from the comparison.
std::vector<std::string> idsOf(const Value& list) {
    std::vector<std::string> ids;
    for (const Value& v : list.toList()) ids.push_back(v.as<PaymentItem>()->id.value_or(""));
    return ids;
}

// Sets the address alone and leaves the time limits at their defaults, which the 30 s verification
// case relies on.
lib::PaymentAPIMobile::Options service() {
    lib::PaymentAPIMobile::Options options;
    options.serviceUrl = "https://web.example";
    return options;
}

class PaymentAPIPlayStoreTest : public testing_support::MultiplatformTest {
protected:
    std::unique_ptr<PaymentAPIPlayStore> make() {
        auto payment = std::make_unique<PaymentAPIPlayStore>("LICENSE", &m_store, service());
        payment->setItems(kPacks);
        return payment;
    }
    // Buys a pack up to the store's answer; the verification request is the last call.
    Promise buy(PaymentAPIPlayStore& payment, const std::string& id = "mplay_4.99usd") {
        // The promise comes back unsettled; the caller decides the outcome by scripting a reply to
        // the request.
        Promise p = payment.purchase("32", "1001", id);
        m_store.completePurchase();
        return p;
    }
    // Opens the local store anew on each call, so a test sees the receipts as they are when it
    // asks.
    Json stored() const { return lib::LocalData("payments").data; }

    // A fixture member outlives the payment object a test holds, so that object can still detach
    // its listeners from the store when it is destroyed.
    platform::StoreBillingFake m_store;
    testing_support::ScriptedHttpSender m_http;
};

TEST_F(PaymentAPIPlayStoreTest, ShopListsWhatTheStoreKnowsSortedByQuantity) {
    auto payment = make();
    EXPECT_EQ(m_store.initKeys, std::vector<std::string>{"LICENSE"});
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> store;
        std::vector<std::string> expected;
    };
    // The second row arrives with quantities 100, 10, 50 and must come back as 10, 50, 100. A
    // product the game has no pack for is dropped, and the resulting empty list still fulfils the
    // promise.
    const Case cases[] = {
        {"one of two known", {{"mplay_4.99usd", "4,99 €"}}, {"mplay_4.99usd"}},
        {"store order 100, 10, 50",
         {{"mplay_9.99usd", "9,99 €"}, {"mplay_0.99usd", "0,99 €"}, {"mplay_4.99usd", "4,99 €"}},
         {"mplay_0.99usd", "mplay_4.99usd", "mplay_9.99usd"}},
        {"unknown to the game", {{"other", "1 €"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.products = c.store;
        Promise items = payment->getItems();
        // The store is asked for all three packs in each case; the filtering happens on its
        // answer.
        EXPECT_EQ(m_store.detailsAsked.back(),
                  (std::vector<std::string>{"mplay_0.99usd", "mplay_4.99usd", "mplay_9.99usd"}));
        m_store.answerDetails();
        m_loop.drain();
        ASSERT_TRUE(items.isFulfilled());
        EXPECT_EQ(idsOf(items.result()), c.expected);
    }
    // The last case matched no pack, yet this price from an earlier answer is still there: items
    // keeps the whole pack list, and a product missing from a later answer does not reset it.
    EXPECT_EQ((*payment->items())[1]->price, "4,99 €");  // the store's own price text
}

TEST_F(PaymentAPIPlayStoreTest, ProductListFailures) {
    auto payment = make();
    Promise late = payment->getItems();
    // The limit is 10000 ms: at 9999 the promise is still pending, and one more millisecond
    // settles it with the timeout text.
    m_loop.advance(9999);
    EXPECT_TRUE(late.isPending());
    m_loop.advance(1);
    m_loop.drain();
    EXPECT_EQ(late.result(), Value("payment.itemsTimeout"));
    EXPECT_TRUE(loggedHas("productDetailsTimeout"));

    struct Case {
        const char* name;
        std::string storeError;
        Value failure;
    };
    // A user cancel becomes the common value cancelled, so callers can tell it from a fault; the
    // billing error passes through as the store's own text.
    const Case cases[] = {{"user cancel", "RESULT_USER_CANCELED", Value("cancelled")},
                          {"store error", "RESULT_BILLING_UNAVAILABLE", Value("RESULT_BILLING_UNAVAILABLE")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Promise p = payment->getItems();
        m_store.failDetails(c.storeError);
        m_loop.advance(20000);  // the stopped timer does not fire
        EXPECT_EQ(p.result(), c.failure);
    }
    Promise broken = payment->getItems();
    m_store.signalProductDetailsReceived.dispatch("not json");
    m_loop.drain();
    EXPECT_EQ(broken.result(), Value("payment.itemsInvalid"));

    Promise replaced = payment->getItems();
    Promise current = payment->getItems();
    m_loop.drain();
    EXPECT_EQ(replaced.result(), Value("cancelled"));  // never left pending
    EXPECT_TRUE(current.isPending());
}

TEST_F(PaymentAPIPlayStoreTest, VerificationCarriesAccountSessionAndReceipt) {
    auto payment = make();
    // The session id reaches the member here; purchase takes the server and member ids but no
    // session.
    payment->setAccount("32", "1001", "SESSION-ID");
    Promise p = buy(*payment);
    ASSERT_EQ(m_http.calls.size(), 1u);
    const platform::HttpRequest& r = m_http.calls[0].request;
    EXPECT_EQ(r.method, platform::HttpMethod::Post);
    EXPECT_EQ(r.url, "https://web.example/en/payment2/return/callback.php?printInfo=1&provider=mplay&local=false");
    auto fields = fieldsOf(r);
    const Json& receipt = m_store.unconsumed.at(0)["receipt"];
    EXPECT_EQ(fields["key"], "32-1001");
    EXPECT_EQ(fields["sid"], "SESSION-ID");
    EXPECT_EQ(fields["productId"], "mplay_4.99usd");
    EXPECT_EQ(fields["signedData"], receipt["signedData"].get<std::string>());
    EXPECT_EQ(fields["signature"], "signature-1");
    // The time field is checked for presence only. The receipt travels split into signedData and
    // signature, so no whole receipt field is sent beside them.
    EXPECT_EQ(fields.count("time"), 1u);
    EXPECT_EQ(fields.count("receipt"), 0u);
    m_http.replyOk(0, R"({"memberId":"1001","serverId":"32","amount":55,"eurosNET":2.8,"eurosTTC":4.99,)"
                      R"("type":"mobile_play","pack":"p50","abtest":"a"})");
    m_loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    auto credited = p.result().as<Payment>();
    ASSERT_TRUE(credited);
    EXPECT_EQ(credited->amount, 55);
    // 2.8 euros become 280 cents, compared with a floating-point tolerance because 2.8 has no
    // exact binary form.
    EXPECT_DOUBLE_EQ(credited->eurosNETCents(), 280);
    EXPECT_FALSE(credited->alreadyValidated);
    // Nothing secret in the log: not the signature, the signed data nor the session.
    EXPECT_FALSE(loggedHas("signature-1"));
    EXPECT_FALSE(loggedHas("token-1"));
    EXPECT_FALSE(loggedHas("SESSION-ID"));
}

// What each answer of the service does to the purchase, the stored receipt and the store.
TEST_F(PaymentAPIPlayStoreTest, OneAnswerEach) {
    platform::HttpReply down;
    down.error = platform::HttpErrorKind::Transport;
    struct Case {
        const char* name;
        platform::HttpReply reply;
        double waitMs;
        bool fulfilled;
        Value failure;  // when rejected
        bool consumed;
    };
    // The already_validated row is the one where the promise is rejected and the purchase still
    // consumed: this call brings no new credit, but the service has already settled the order. The
    // other failures leave the purchase unconsumed and the receipt stored. An empty error text
    // counts as no error.
    const Case cases[] = {
        {"credited", ok(R"({"amount":10})"), 0, true, Value(), true},
        {"credited with empty error", ok(R"({"error":"","amount":10})"), 0, true, Value(), true},
        {"already validated", ok(R"({"error":"already_validated"})"), 0, false,
         Value(Json{{"error", "already_validated"}}), true},
        {"refused", ok(R"({"error":"bad_signature"})"), 0, false, Value(Json{{"error", "bad_signature"}}), false},
        {"not JSON", ok("<html>busy</html>"), 0, false, Value("payment.badReply"), false},
        {"unreachable", down, 0, false, Value(Json{{"type", "ioError"}}), false},
        {"no answer in 30 s", platform::HttpReply{}, 30000, false, Value(Json{{"type", "timeout"}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::StoreBillingFake store;
        ASSERT_TRUE(lib::LocalData("payments").clear());
        PaymentAPIPlayStore payment("LICENSE", &store, service());
        Promise p = payment.purchase("32", "1001", "mplay_0.99usd");
        store.completePurchase();
        // Store, member and saved receipts are fresh in each case, but m_http keeps the calls of
        // earlier cases, so the request to answer is the latest one, not number 0.
        const std::size_t call = m_http.calls.size() - 1;
        if (c.waitMs > 0) {
            m_loop.advance(c.waitMs);
        } else {
            m_http.reply(call, c.reply);
        }
        m_loop.drain();
        ASSERT_EQ(p.isFulfilled(), c.fulfilled);
        if (c.fulfilled) {
            EXPECT_FALSE(p.result().as<Payment>()->alreadyValidated);
        } else if (c.failure.json().is_object() && c.failure.json().contains("type")) {
            EXPECT_EQ(p.result().json()["type"], c.failure.json()["type"]);
        } else {
            EXPECT_EQ(p.result(), c.failure);
        }
        EXPECT_EQ(store.consumed.size(), c.consumed ? 1u : 0u);
        EXPECT_EQ(store.unconsumed.empty(), c.consumed);
        EXPECT_EQ(stored().size(), c.consumed ? 0u : 1u);  // kept until the service credits it
    }
}

// One purchase is refused twice and credited at the third request. The retry count reads 0, 1, 2
// after the three sends, each time before the reply is known.
TEST_F(PaymentAPIPlayStoreTest, RetryCountsUntilTheCredit) {
    auto payment = make();
    Promise first = buy(*payment);
    const std::string key = lib::PaymentAPIMobile::receiptKey(m_store.unconsumed.at(0));
    EXPECT_EQ(stored()[key]["retry"], 0);  // saved before the request went out
    m_http.replyOk(0, R"({"error":"not_yet"})");
    m_loop.drain();
    EXPECT_TRUE(first.isRejected());

    // The store lists the unconsumed purchase again with every product list.
    m_store.products = {{"mplay_4.99usd", "4,99 €"}};
    Promise items = payment->getItems();
    m_store.answerDetails();
    ASSERT_EQ(m_http.calls.size(), 2u);  // out with the answer; the list does not wait for it
    EXPECT_EQ(stored()[key]["retry"], 1);
    m_http.replyOk(1, R"({"error":"not_yet"})");
    m_loop.drain();
    EXPECT_TRUE(items.isFulfilled());
    EXPECT_TRUE(m_store.consumed.empty());

    std::vector<double> received;
    payment->signalPaymentReceived.add([&](const Payment& p) { received.push_back(p.amount); });
    payment->getItems().silent();
    m_store.answerDetails();
    EXPECT_EQ(stored()[key]["retry"], 2);
    m_http.replyOk(2, R"({"amount":55})");
    m_loop.drain();
    EXPECT_EQ(received, std::vector<double>{55});  // no purchase ran: the credit is signalled
    ASSERT_EQ(m_store.consumed.size(), 1u);
    // The store is told to consume with the product id and the same text that keys the stored
    // receipt.
    EXPECT_EQ(m_store.consumed[0], std::make_pair(std::string("mplay_4.99usd"), key));
    EXPECT_FALSE(stored().contains(key));
}

// Records a and b hold the same receipt with its fields in opposite order and must give one key;
// otherwise one purchase could be stored twice. A text receipt is its own key, and a record
// without a receipt gives an empty one.
TEST_F(PaymentAPIPlayStoreTest, ReceiptKeyIsStable) {
    const Json a = Json::parse(R"({"productId":"p","receipt":{"signedData":"D","signature":"S"}})");
    const Json b = Json::parse(R"({"receipt":{"signature":"S","signedData":"D"},"productId":"p"})");
    const Json text = Json::parse(R"({"productId":"p","receiptType":"Apple","receipt":"R-TEXT"})");
    EXPECT_EQ(lib::PaymentAPIMobile::receiptKey(a), lib::PaymentAPIMobile::receiptKey(b));
    EXPECT_EQ(lib::PaymentAPIMobile::receiptKey(a), R"({"signature":"S","signedData":"D"})");
    EXPECT_EQ(lib::PaymentAPIMobile::receiptKey(text), "R-TEXT");
    EXPECT_EQ(lib::PaymentAPIMobile::receiptKey(Json::parse(R"({"productId":"p"})")), "");

    // Given as text or as a record, one purchase is one stored receipt.
    m_store.purchasesAsText = true;
    auto payment = make();
    buy(*payment).silent();
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_TRUE(stored().contains(lib::PaymentAPIMobile::receiptKey(m_store.unconsumed.at(0))));
    // The store repeats the purchase while the first request is still unanswered.
    m_store.signalPurchaseSucceeded.dispatch(m_store.unconsumed.at(0));
    EXPECT_EQ(m_http.calls.size(), 1u);  // the same receipt is not sent twice at once
}

TEST_F(PaymentAPIPlayStoreTest, PendingPurchasesWaitForTheAccount) {
    m_store.products = {{"mplay_4.99usd", "4,99 €"}};
    // No payment member is listening yet, so the store completes this purchase with nobody to save
    // or send it.
    m_store.purchase("mplay_4.99usd");
    m_store.completePurchase();  // bought in an earlier boot, never credited
    m_store.purchasesAsked.clear();
    auto payment = make();
    payment->getItems().silent();
    m_store.answerDetails();
    m_loop.drain();
    EXPECT_TRUE(m_http.calls.empty());  // no account to credit yet
    EXPECT_EQ(stored().size(), 1u);

    payment->setAccount("32", "1001", "SID-2");
    // Setting the account sends the held receipt by itself, without a new product list or a turn
    // of the loop.
    ASSERT_EQ(m_http.calls.size(), 1u);
    EXPECT_EQ(fieldsOf(m_http.calls[0].request)["key"], "32-1001");
    EXPECT_EQ(fieldsOf(m_http.calls[0].request)["sid"], "SID-2");
    // Still 0 at the first send: the time spent waiting for an account did not count as an
    // attempt.
    EXPECT_EQ(stored().begin().value()["retry"], 0);
}

TEST_F(PaymentAPIPlayStoreTest, ManyRefusalsNeverConsume) {
    auto payment = make();
    buy(*payment).silent();
    const std::string key = lib::PaymentAPIMobile::receiptKey(m_store.unconsumed.at(0));
    // The purchase itself sends with retry 0. Each of the 11 rounds refuses the latest request,
    // lets the refusal land, then sends once more, so the count ends at 11 with a twelfth request
    // unanswered and the purchase still held.
    for (std::size_t i = 0; i < 11; ++i) {
        m_http.replyOk(m_http.calls.size() - 1, R"({"error":"refused"})");
        m_loop.drain();
        payment->checkTransactions("32", "1001");
    }
    EXPECT_EQ(stored()[key]["retry"], 11);
    EXPECT_TRUE(m_store.consumed.empty());
    EXPECT_TRUE(loggedHas("checkTransactions: still unverified mplay_4.99usd"));
}

TEST_F(PaymentAPIPlayStoreTest, StoreIsLoggedAsCountAndProducts) {
    {
        // Dropped with its request unanswered, this member leaves one receipt in storage for the
        // next one to load and log.
        auto payment = make();
        buy(*payment).silent();
    }
    auto again = make();
    EXPECT_TRUE(loggedHas("shared data: 1 mplay_4.99usd"));
    EXPECT_FALSE(loggedHas("signedData"));
    EXPECT_FALSE(loggedHas("signature-1"));
}

TEST_F(PaymentAPIPlayStoreTest, StoreCancelsAndErrors) {
    auto payment = make();
    Promise cancelled = payment->purchase("32", "1001", "mplay_0.99usd");
    m_store.failPurchase("RESULT_USER_CANCELED");
    Promise failed = payment->purchase("32", "1001", "mplay_0.99usd");
    m_store.failPurchase("RESULT_ERROR");
    // Both promises already have their outcome by now, and this extra failure must not change
    // either.
    m_store.failPurchase("RESULT_ERROR");  // nothing running: logged only
    m_loop.drain();
    EXPECT_EQ(cancelled.result(), Value("cancelled"));
    EXPECT_EQ(failed.result(), Value("RESULT_ERROR"));
    EXPECT_TRUE(m_http.calls.empty());
}

// No library or no licensing key: the store is off and never called. No service address:
// the receipt is kept, unsent and unconsumed.
TEST_F(PaymentAPIPlayStoreTest, WithoutKeysNothingIsBoughtOrLost) {
    // The first pass has a store but an empty key, the second a key but no store; either gap alone
    // switches payments off. The promises are settled as they are returned, so no loop turn is
    // needed before reading them.
    for (const char* key : {"", "LICENSE"}) {
        SCOPED_TRACE(key);
        PaymentAPIPlayStore off(key, *key ? nullptr : &m_store, service());
        off.setItems(kPacks);
        m_loop.drain();
        EXPECT_EQ(off.getItems().result(), Value("payment.noStore"));
        EXPECT_EQ(off.purchase("32", "1001", "mplay_0.99usd").result(), Value("payment.noStore"));
    }
    EXPECT_TRUE(m_store.initKeys.empty());
    EXPECT_EQ(m_store.signalPurchaseSucceeded.numListeners(), 0u);
    EXPECT_TRUE(m_store.detailsAsked.empty());

    PaymentAPIPlayStore noService("LICENSE", &m_store, {});
    Promise p = noService.purchase("32", "1001", "mplay_0.99usd");
    m_store.completePurchase();
    m_loop.drain();
    EXPECT_EQ(p.result(), Value("payment.noService"));
    EXPECT_TRUE(m_http.calls.empty());
    EXPECT_EQ(stored().size(), 1u);
    // A new receipt starts at -1 and its first send raises it to 0, so -1 marks one that was saved
    // but never sent.
    EXPECT_EQ(stored().begin().value()["retry"], -1);  // no attempt was made
    EXPECT_EQ(m_store.unconsumed.size(), 1u);
}

// A member dropped by a reboot leaves no listener on the store and ignores late answers.
TEST_F(PaymentAPIPlayStoreTest, DroppedMemberDetaches) {
    auto payment = make();
    Promise p = buy(*payment);
    // Leaves a product list open beside the unanswered verification, so dropping the member has
    // two operations to end.
    payment->getItems().silent();
    payment.reset();
    EXPECT_EQ(m_store.signalPurchaseSucceeded.numListeners(), 0u);
    EXPECT_EQ(m_store.signalProductDetailsReceived.numListeners(), 0u);
    m_http.replyOk(0, R"({"amount":10})");
    // Runs past the 10 s product list limit as well, so a timer that survived the member would
    // fire here. The credit in the reply comes too late: the promise holds cancelled.
    m_loop.advance(20000);
    EXPECT_EQ(p.result(), Value("cancelled"));
    EXPECT_TRUE(m_store.consumed.empty());  // the next boot finds it credited and consumes it
    EXPECT_EQ(stored().size(), 1u);
}

}
