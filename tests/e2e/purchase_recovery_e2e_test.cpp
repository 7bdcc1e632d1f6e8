// A purchase paid in the store whose verification a restart cut: at the next start, with no
// new purchase, the receipt is verified, credited and consumed once, and the header shows the
// credited premium. A purchase the service answers "credited before" brings no new revenue.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "lib/communication/http.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/multiplatform/analytics/services/analytics_service.hpp"
#include "lib/multiplatform/payment/payment_api_play_store.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/local_data.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/runtime/http_transport.hpp"
#include "platform/vendor/store_billing_fake.hpp"
#include "support/game/game_session.hpp"
#include "support/game/rest_server.hpp"

using testing_support::GameSession;

namespace {

// Follows one receipt between a fake store, a local verification service and the game's REST
// server. The service withholds its first answer, the game restarts on the same storage, and the
// second attempt credits the account on the REST server and lets the store consume the purchase. A
// second purchase is then answered as already validated. Counters and one-shot flags are shared
// with the service's handler under a mutex, and revenue is counted by an analytics service added
// at each boot.
struct RevenueCount : lib::AnalyticsService {
    int* revenues;
    explicit RevenueCount(int* counter) : revenues(counter) {}
    // Counts calls, not money. The counter belongs to the test, so it carries on when a boot
    // builds a new service.
    void trackRevenue(const std::string&, double, const lib::Json&) override { ++*revenues; }
    void trackEvent(const std::string&, const std::string&, const lib::Json&) override {}
};

TEST(PurchaseRecoveryE2E, AReceiptCutByARestartIsCreditedAtTheNextStart) {
    testing_support::RestServer game;
    platform::StoreBillingFake store;  // the phone's store outlives the boots
    std::mutex mutex;
    int verifications = 0, credits = 0;
    bool cutNext = true, alreadyValidatedNext = false;
    testing_support::LoopbackServer service{[&](testing_support::LoopbackServer& self, httplib::Server& s) {
        s.Post("/en/payment2/return/callback.php", [&](const httplib::Request& req, httplib::Response& res) {
            bool cut = false, before = false;
            {
                // Held only while the flags are taken, so the test can read the counters while the
                // handler sleeps below.
                std::lock_guard lock(mutex);
                ++verifications;
                // Takes the flag and clears it in one step: the first call gets true and leaves
                // false behind, so only that call is cut.
                std::swap(cut, cutNext);
                std::swap(before, alreadyValidatedNext);
            }
            if (cut) {
                self.sleepInHandler(1500);  // the game is gone before any answer
                return;
            }
            if (before) {
                res.set_content(R"({"error":"already_validated"})", "application/json");
                return;
            }
            const std::string key = req.get_param_value("key");
            // The member id follows the first hyphen of the key: "a-7" gives 7. Without a hyphen,
            // npos + 1 wraps to 0 and the whole key is parsed.
            const double memberId = std::stod(key.substr(key.find('-') + 1));
            {
                // The accounts have their own mutex. It is released before the service's is taken
                // again, so the two are never held together.
                std::lock_guard lock(game.mutex);
                game.game.accounts[memberId].premium += 55;
            }
            std::lock_guard lock(mutex);
            ++credits;
            res.set_content(R"({"amount":55,"eurosNET":2.5,"type":"mobile_play","pack":"p50"})", "application/json");
        });
    }};

    GameSession s;
    platform::HttpTransport transport(s.loop().loop);
    lib::Http::useTransport(transport);
    int revenues = 0;
    // Applied at both boots: the payment API is new each time but works on the same store, as a
    // new start of the app would.
    auto phone = [&](game::CMain& main) {
        main.external().network = std::make_unique<testing_support::ConnectedNetwork>();
        lib::PaymentAPIMobile::Options options;
        options.serviceUrl = service.url("");
        main.external().payment = std::make_unique<lib::PaymentAPIPlayStore>("LICENSE", &store, options);
        main.external().analytics->addService(std::make_unique<RevenueCount>(&revenues));
    };
    // Takes the counter by reference so that it is read under the lock; passed by value, it would
    // be copied before the lock is taken.
    auto count = [&](const int& n) {
        std::lock_guard lock(mutex);
        return n;
    };
    auto pack = std::make_shared<lib::PaymentItem>();
    pack->id = "mplay_4.99usd";

    ASSERT_TRUE(s.boot(game.http.url(""), phone));
    // The restart cuts this purchase off, so its promise is not followed.
    s.main().payments->purchaseItem(pack).silent();
    store.completePurchase();
    ASSERT_TRUE(s.settle([&] { return count(verifications) == 1; })) << "the receipt went out";
    // A new LocalData reads the receipt from storage, which is all that the next start has to go
    // on.
    ASSERT_EQ(lib::LocalData("payments").data.size(), 1u) << "kept until credited";

    ASSERT_TRUE(s.boot(game.http.url(""), phone));  // the restart, before any answer
    // The account starts with 5 and the credit adds 55, hence 60. An empty unconsumed list shows
    // that the store was told as well.
    ASSERT_TRUE(s.settle([&] { return store.unconsumed.empty() && s.main().account().premium == 60; }))
        << "verifications: " << count(verifications) << ", premium " << s.main().account().premium;
    s.wait(0.5);
    EXPECT_EQ(count(credits), 1);
    EXPECT_EQ(store.consumed.size(), 1u);
    EXPECT_TRUE(lib::LocalData("payments").data.empty());
    EXPECT_EQ(s.ui().main->header->premium->label()->text(), "60") << "the header shows the credit";

    // The store hands back a receipt the service credited before.
    revenues = 0;
    {
        std::lock_guard lock(mutex);
        // Affects just the next verification, as the handler clears the flag when it reads it.
        alreadyValidatedNext = true;
    }
    lib::Promise again = s.main().payments->purchaseItem(pack);
    store.completePurchase();
    ASSERT_TRUE(s.settle([&] { return !again.isPending(); }));
    EXPECT_TRUE(again.isRejected()) << "rejected with the reply";
    EXPECT_EQ(revenues, 0) << "no revenue for a receipt credited before";
    // One consumed in each half of the test. Even the rejected purchase is consumed, so the store
    // does not keep it as unfinished.
    EXPECT_EQ(store.consumed.size(), 2u) << "but it is consumed";
    EXPECT_EQ(count(credits), 1);
    // Removes the static sender before the transport it uses goes out of scope.
    lib::Http::setSender({});
}

}
