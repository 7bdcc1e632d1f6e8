/*
 * Checks the rows and the dialog of the premium shop as the theme builds them. A fixture sets up a
 * theme with two known strings and makes packs as shared PaymentItem objects. A row gets one pack
 * wrapped in a Value, while the dialog takes a list of packs with a purchase and an offerwall
 * callback. Results are read back from texts, positions, and what the callbacks recorded.
 */
#include <gtest/gtest.h>

#include "lib/localization/lang.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_dialog.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_item_renderer.hpp"
#include "lib/minigames/view/theme/mini_game_theme.hpp"
#include "lib/multiplatform/payment/payment_item.hpp"
#include "lib/widgets/containers/infinite_container.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;

namespace {
// The theme keeps company with lang by address, so lang is declared first and is already built
// when the theme receives it.
struct PaymentWorld : testing_support::WidgetWorld {
    Lang lang{"en", Json{{"general.premium", "bucks"}, {"lib.payments.free", "Free"}}};
    MiniGameTheme theme{{nullptr, fonts, &tweens, &lang}};
    PaymentWorld() { theme.init(); }
    static std::shared_ptr<PaymentItem> pack(const char* id, unsigned quantity, unsigned bonus) {
        auto p = std::make_shared<PaymentItem>();
        p->id = id;
        p->quantity = quantity;
        p->bonus = bonus;
        p->price = "$0.99";
        return p;
    }
};
}

TEST(VMiniGamePaymentItemRenderer, BonusLineOnlyWithABonusAndTheQuantityCentredAlone) {
    PaymentWorld w;
    auto row = w.theme.createPaymentItem();
    row->setW(540);
    row->setData(Value::object(PaymentWorld::pack("a", 10, 0)));
    EXPECT_EQ(row->itemText()->text(), "10 bucks");
    EXPECT_FALSE(row->bonusText()->visible());
    // One 32 high line centred in a row of 88 starts at 28.
    EXPECT_FLOAT_EQ(row->itemText()->y(), (88 - 32) / 2);
    EXPECT_EQ(row->priceText()->text(), "$0.99");
    row->setData(Value::object(PaymentWorld::pack("b", 50, 5)));
    EXPECT_TRUE(row->bonusText()->visible());
    EXPECT_EQ(row->bonusText()->text(), "+5 Free");
    // With the bonus there are two lines, 64 in all, so the block starts at 12 and the bonus line
    // at 44.
    EXPECT_FLOAT_EQ(row->itemText()->y(), (88 - 64) / 2);
    EXPECT_FLOAT_EQ(row->bonusText()->y(), row->itemText()->y() + 32);
}

TEST(VMiniGamePaymentDialog, ChoosingAPackPurchasesOnceAndClearsTheSelection) {
    PaymentWorld w;
    auto dialog = w.theme.createPaymentDialog();
    std::vector<std::string> bought;
    dialog->setupPayments(
        {PaymentWorld::pack("a", 10, 0), PaymentWorld::pack("b", 50, 5)},
        [&](const auto& p) { bought.push_back(*p->id); }, nullptr);
    EXPECT_FALSE(dialog->offerwall()->visible());
    EXPECT_FLOAT_EQ(dialog->list()->h(), dialog->innerH()) << "no offerwall: the list takes the whole inner height";
    dialog->list()->setSelectedIndex(1);
    EXPECT_EQ(bought, (std::vector<std::string>{"b"}));
    // The selection falls back to -1 after a purchase; otherwise choosing index 1 again would be
    // no change.
    EXPECT_EQ(dialog->list()->selectedIndex(), -1);
    dialog->list()->setSelectedIndex(1);
    EXPECT_EQ(bought.size(), 2u) << "the same pack can be chosen again";

    int offerwalls = 0;
    // Setting up again replaces the packs and callbacks. A non-null offerwall callback is what
    // brings the button up, and it takes height from the list.
    dialog->setupPayments({PaymentWorld::pack("a", 10, 0)}, nullptr, [&] { ++offerwalls; });
    EXPECT_TRUE(dialog->offerwall()->visible());
    EXPECT_LT(dialog->list()->h(), dialog->innerH());
    dialog->offerwall()->click();
    EXPECT_EQ(offerwalls, 1);
}
