// The store payments against a loopback payment service over real HTTP: the service credits,
// refuses, answers "already_validated", answers garbage or answers after the client gave up.
// Whatever it does, across reboots a purchase is credited once and consumed only after that.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "lib/log/log.hpp"
#include "lib/multiplatform/payment/payment_api_play_store.hpp"
#include "lib/utils/local_data.hpp"
#include "platform/runtime/storage.hpp"
#include "platform/vendor/store_billing_fake.hpp"
#include "support/http_test_transport.hpp"
#include "support/loopback_server.hpp"
#include "support/temp_dir.hpp"

namespace {

using lib::Json;
using lib::Payment;
using lib::Promise;
using testing_support::LoopbackServer;

// The service's ledger: which orders it credited, and what it does with the next requests
// ("credit", "refuse", "garbage", "late"); with no script left it credits.
struct Ledger {
    std::mutex mutex;
    std::deque<std::string> script;
    std::set<std::string> credited;
    int credits = 0;
    int requests = 0;
    std::string lastKey, lastSid;

    std::string next() {
        std::lock_guard lock(mutex);
        ++requests;
        if (script.empty()) return "credit";
        std::string mode = script.front();
        script.pop_front();
        return mode;
    }
    // Credits the order once; false when it was credited before.
    bool credit(const std::string& order) {
        std::lock_guard lock(mutex);
        if (!credited.insert(order).second) return false;
        ++credits;
        return true;
    }
    int requestCount() {
        std::lock_guard lock(mutex);
        return requests;
    }
    int creditCount() {
        std::lock_guard lock(mutex);
        return credits;
    }
};

class PaymentLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setStorageDirectory(storage.path); }
    void TearDown() override { platform::setStorageDirectory({}); }

    // One boot of the game: a new payment member over the same store and the same storage.
    std::unique_ptr<lib::PaymentAPIPlayStore> boot() {
        lib::PaymentAPIMobile::Options options;
        options.serviceUrl = server.url("");
        options.verifyTimeoutMs = 2000;
        auto payment = std::make_unique<lib::PaymentAPIPlayStore>("LICENSE", &store, options);
        payment->setItems(Json::parse(R"([{"id":"mplay_4.99usd","quantity":50,"bonus":5,"price":"$4.99"}])"));
        payment->setAccount("32", "1001", "SID");
        payment->signalPaymentReceived.add([this](const Payment& p) { received.push_back(p); });
        return payment;
    }
    // The shop opened in a boot: the product list, with the verifications of held purchases.
    void openShop(lib::PaymentAPIPlayStore& payment) {
        const std::size_t before = finishedVerifications();
        const bool held = !store.unconsumed.empty();
        Promise items = payment.getItems();
        store.answerDetails();
        ASSERT_TRUE(http.loop.runUntil([&] { return !items.isPending(); }));
        if (held) {
            ASSERT_TRUE(http.loop.runUntil([&] { return finishedVerifications() > before; }));
        }
    }
    std::size_t storedReceipts() { return lib::LocalData("payments").data.size(); }
    // Each verification ends with one of two lines: an answer read, or a failure.
    static std::size_t finishedVerifications() {
        std::size_t n = 0;
        const std::string& text = lib::Log::logText();
        for (const char* line : {"verify: answer", "crediting failed"}) {
            for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        }
        return n;
    }

    testing_support::TempDir storage{"payments"};
    Ledger ledger;
    LoopbackServer server{[this](LoopbackServer& self, httplib::Server& s) {
        s.Post("/en/payment2/return/callback.php", [this, &self](const httplib::Request& req, httplib::Response& res) {
            const std::string mode = ledger.next();
            {
                std::lock_guard lock(ledger.mutex);
                ledger.lastKey = req.get_param_value("key");
                ledger.lastSid = req.get_param_value("sid");
            }
            const bool googlePlay = req.get_param_value("provider") == "mplay" && req.has_param("signedData") &&
                                    req.has_param("signature") && req.get_param_value("key") == "32-1001";
            if (!googlePlay || mode == "refuse") {
                res.set_content(R"({"error":"invalid_receipt"})", "application/json");
                return;
            }
            if (mode == "garbage") {
                res.set_content("<html>502 Bad Gateway</html>", "text/html");
                return;
            }
            Json order = Json::parse(req.get_param_value("signedData"), nullptr, false);
            const std::string orderId = order.is_object() ? order.value("orderId", "") : "";
            const bool fresh = ledger.credit(orderId);
            if (mode == "late") self.sleepInHandler(3000);  // the client gave up after 2 s
            res.set_content(fresh ? R"({"memberId":"1001","serverId":"32","amount":55,"eurosNET":2.5,)"
                                    R"("type":"mobile_play","txn":"T1","pack":"p50"})"
                                  : R"({"error":"already_validated"})",
                            "application/json");
        });
    }};
    testing_support::HttpTestTransport http;
    platform::StoreBillingFake store;
    std::vector<Payment> received;
};

TEST_F(PaymentLoopbackTest, CreditedOnceAndConsumedOnlyAfterTheCredit) {
    store.products = {{"mplay_4.99usd", "4,99 €"}};
    struct Case {
        const char* name;
        std::deque<std::string> script;  // the first answer goes to the purchase itself
        bool purchaseCredited;
        bool laterCreditIsNew;  // the credit comes in a later boot (else it was already made)
    };
    const Case cases[] = {
        {"credited at once", {"credit"}, true, false},
        {"refused, then credited", {"refuse", "credit"}, false, true},
        {"late, garbage, refused, then already validated", {"late", "garbage", "refuse", "credit"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        {
            std::lock_guard lock(ledger.mutex);
            ledger.script = c.script;
            ledger.credited.clear();
            ledger.credits = 0;
        }
        // The boot that buys.
        {
            auto payment = boot();
            Promise bought = payment->purchase("32", "1001", "mplay_4.99usd");
            store.completePurchase();
            const std::size_t before = finishedVerifications();
            ASSERT_TRUE(http.loop.runUntil([&] { return !bought.isPending(); }));
            ASSERT_TRUE(http.loop.runUntil([&] { return finishedVerifications() > before; }));
            EXPECT_EQ(bought.isFulfilled(), c.purchaseCredited);
            {
                std::lock_guard lock(ledger.mutex);
                EXPECT_EQ(ledger.lastSid, "SID");
            }
            EXPECT_EQ(store.unconsumed.empty(), c.purchaseCredited);
            EXPECT_EQ(storedReceipts(), c.purchaseCredited ? 0u : 1u);
        }
        // Later boots open the shop until the store holds nothing; nothing is consumed
        // before the service has credited the order.
        for (int reboot = 0; reboot < 5 && !store.unconsumed.empty(); ++reboot) {
            EXPECT_EQ(store.consumed.size(), 0u);
            auto payment = boot();
            openShop(*payment);
            if (!store.unconsumed.empty()) {
                EXPECT_EQ(storedReceipts(), 1u);
            }
        }
        EXPECT_TRUE(store.unconsumed.empty());
        EXPECT_EQ(storedReceipts(), 0u);
        EXPECT_EQ(ledger.creditCount(), 1);
        ASSERT_EQ(store.consumed.size(), 1u);
        EXPECT_EQ(store.consumed[0].first, "mplay_4.99usd");
        if (!c.purchaseCredited) {
            // The recovered credit is signalled, so the shell reloads the account.
            ASSERT_EQ(received.size(), 1u);
            EXPECT_EQ(received[0].alreadyValidated, !c.laterCreditIsNew);
            EXPECT_EQ(received[0].amount, c.laterCreditIsNew ? 55 : 0);
        }
        store.consumed.clear();
    }
}

}
