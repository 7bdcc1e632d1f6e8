/*
 * Exercises the premium balance and the shop in a started game whose store answers only when the
 * test says so. Spending either queues a "/premium" action or, on a shortage, opens the shop.
 * Opening asks the store for its items: a filled list becomes a dialog on the dialog layer, an
 * empty one an alert on the root. After answering an ask or clicking a button, a test calls
 * settle() before it looks at the stage.
 */
#include <gtest/gtest.h>

#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"
#include "lib/minigames/view/misc/v_mini_game_loading.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_dialog.hpp"
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"
#include "shell_game_world.hpp"

using namespace lib;

namespace {
// The store's item list answered by hand.
struct ScriptedPayment : PaymentAPI {
    // Holds one entry per getItems call, answered or not, so its size counts the openings and the
    // second opening is always asks[1]. Growing the vector can move the entries, so use an index
    // rather than keeping a reference.
    std::vector<Deferred> asks;
    Promise getItems() override {
        asks.emplace_back();
        return asks.back().promise();
    }
};

struct PaymentsWorld : testing_support::ShellGameWorld {
    // Not owned: the game holds the store, and this pointer is valid until external().payment is
    // replaced.
    ScriptedPayment* payment = nullptr;
    // Built before the constructor body installs the scripted store, so the store has to be looked
    // up at the time of use.
    MiniGamePayments payments{game};

    PaymentsWorld() {
        auto store = std::make_unique<ScriptedPayment>();
        payment = store.get();
        game.external().payment = std::move(store);
        start();
    }
    // Null when no dialog is current or when the current one is of another kind.
    VMiniGamePaymentDialog* shop() { return dynamic_cast<VMiniGamePaymentDialog*>(root->layerDialogs->current()); }
    std::size_t queued() { return game.account().actions.size(); }
    // The alert shown last (alerts stand on the display root, above the dialogs).
    VMiniGameDialogMessage* alert() {
        // Walks from the topmost child down. The index is compared before it is decremented, so
        // the unsigned value runs from size - 1 to 0 and an empty root ends at once. A message
        // that is hidden but still a child is passed over.
        for (std::size_t i = root->numChildren(); i-- > 0;) {
            auto* shown = dynamic_cast<VMiniGameDialogMessage*>(root->childAt(i));
            if (shown && shown->visible()) return shown;
        }
        return nullptr;
    }
};

Value onePack() {
    auto pack = std::make_shared<PaymentItem>();
    pack->id = "pack_10";
    pack->price = "$0.99";
    pack->quantity = 10;
    return Value::list({Value::object(pack)});
}
}

TEST(MiniGamePayments, SpendingChecksTheBalanceWithoutWrapping) {
    // The cost is wider than the balance. The low 32 bits of 2^40 are all zero, so a cost narrowed
    // to the balance's type would become 0 and the purchase would pass; the comparison must be
    // made in 64 bits.
    struct Case {
        const char* name;
        std::uint32_t balance;
        std::int64_t cost;
        bool spent;
        std::uint32_t after;
    };
    const Case cases[] = {
        {"too little", 2, 3, false, 2},
        {"exactly enough", 3, 3, true, 0},
        {"cost far above the balance", 5, std::int64_t{1} << 40, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentsWorld w;
        w.game.account().premium = c.balance;
        int infoChanged = 0;
        w.game.account().signalInfoChanged.add([&] { ++infoChanged; });
        EXPECT_EQ(w.payments.consumePremium(c.cost, "lives"), c.spent);
        EXPECT_EQ(w.game.account().premium, c.after);
        EXPECT_EQ(w.queued(), c.spent ? 1u : 0u);
        EXPECT_EQ(infoChanged, c.spent ? 1 : 0);
        EXPECT_EQ(w.payments.isOpen(), !c.spent) << "a shortage opens the shop";
        if (c.spent) {
            const Json& action = w.game.account().actions.back();
            EXPECT_EQ(action["action"], "/premium");
            EXPECT_EQ(action["type"], "lives");
            EXPECT_EQ(action["quantity"], 3);
            // No third argument was given, and the action still carries the field, as null.
            EXPECT_TRUE(action["opt"].is_null());
        }
    }
}

TEST(MiniGamePayments, ShopOpensOnceAtATimeAndAgainAfterCloseOrFailure) {
    PaymentsWorld w;
    w.payments.showPayments();
    // Comes while the first item list is still unanswered, so the shop counts as open from the
    // request on, not from the dialog.
    w.payments.showPayments();
    EXPECT_EQ(w.payment->asks.size(), 1u) << "a double tap opens one shop";
    w.payment->asks[0].resolve(onePack());
    w.settle();
    ASSERT_NE(w.shop(), nullptr);
    EXPECT_FALSE(w.ui.loadingModal()->visible());
    w.shop()->close()->click();
    w.settle();
    EXPECT_FALSE(w.payments.isOpen());
    EXPECT_EQ(w.shop(), nullptr) << "the dialog made for this opening is gone";

    w.payments.showPayments();
    ASSERT_EQ(w.payment->asks.size(), 2u);
    w.payment->asks[1].reject("payment.itemsTimeout");
    w.settle();
    EXPECT_FALSE(w.payments.isOpen()) << "a failed item list lets the shop open again";
    w.payments.showPayments();
    // Checked without settling: the store is asked during showPayments itself.
    EXPECT_EQ(w.payment->asks.size(), 3u);
}

TEST(MiniGamePayments, WithoutPacksOrAStoreTheShopAnswersNotAvailable) {
    PaymentsWorld w;
    w.payments.showPayments();
    w.payment->asks[0].resolve(Value::list({}));
    w.settle();
    EXPECT_EQ(w.shop(), nullptr) << "no empty shop";
    ASSERT_NE(w.alert(), nullptr);
    EXPECT_EQ(w.alert()->message()->text(), w.game.lang->t("lib.general.notAvailable"));
    EXPECT_FALSE(w.payments.isOpen());
    // Closed and settled so that the later alert() finds the message about the purchase and not
    // this one.
    w.alert()->close()->click();
    w.settle();

    // Packs but no store behind them (the base service): a chosen pack answers the same.
    w.payments.showPayments();
    // Index 1, because the answered first ask stays in the list.
    w.payment->asks[1].resolve(onePack());
    w.settle();
    ASSERT_NE(w.shop(), nullptr);
    bool failed = false;
    // Only the rejection is observed. The handler returns a plain value, which ends the failure
    // here instead of passing it on.
    w.payments.purchaseItem(w.shop()->items().front()).then(nullptr, [&](const Value&) -> Value {
        failed = true;
        return Value();
    });
    w.settle();
    EXPECT_TRUE(failed);
    ASSERT_NE(w.alert(), nullptr);
    EXPECT_EQ(w.alert()->message()->text(), w.game.lang->t("lib.general.notAvailable"));
    EXPECT_FALSE(w.ui.loadingModal()->visible());
}
