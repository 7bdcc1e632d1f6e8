/*
 * Lists packs for sale and reports the chosen one, with an optional button sharing the space
 * below. The theme's parts come first, then setupPayments fills the list and stores the callbacks.
 * Whether offerwallFn is set decides both the button's visibility and the list's height, so
 * setupPayments lays the dialog out again. cleanup drops both callbacks, after which a selection
 * or a click has no effect.
 */
#include "lib/minigames/view/payments/v_mini_game_payment_dialog.hpp"

#include "lib/multiplatform/payment/payment_item.hpp"
#include "lib/widgets/containers/infinite_container.hpp"
#include "lib/widgets/controls/button.hpp"

namespace lib {

namespace {
constexpr float kOfferwallOverlap = 20;
constexpr float kOfferwallGap = 10;
}

// A second call replaces the earlier button. The click handler reads offerwallFn when clicked, so
// a later setupPayments can change it without touching the button.
Button* VMiniGamePaymentDialog::setOfferwallButton(std::unique_ptr<Button> button) {
    if (m_offerwall) removeChild(m_offerwall);
    m_offerwall = addChild(std::move(button));
    m_offerwall->setX(innerL());
    m_offerwall->setVisible(false);
    m_offerwall->click = [this] {
        if (offerwallFn) offerwallFn();
    };
    return m_offerwall;
}

InfiniteContainer* VMiniGamePaymentDialog::addList(std::unique_ptr<InfiniteContainer> list) {
    m_list = addChild(std::move(list));
    m_list->setPosition(innerL(), innerT());
    m_list->signalChange.add([this] { onSelect(); });
    return m_list;
}

void VMiniGamePaymentDialog::setupPayments(Items packs,
                                           std::function<void(const std::shared_ptr<PaymentItem>&)> onPurchase,
                                           std::function<void()> onOfferwall) {
    m_items = std::move(packs);
    purchaseFn = std::move(onPurchase);
    offerwallFn = std::move(onOfferwall);
    if (m_list) {
        std::vector<Value> values;
        for (const auto& pack : m_items) values.push_back(Value::object(pack));
        m_list->setItems(std::move(values));
    }
    if (m_offerwall) m_offerwall->setVisible(static_cast<bool>(offerwallFn));
    // A negative width or height skips this layout and leaves it to a later resize.
    if (w() >= 0 && h() >= 0) resize(w(), h());
}

void VMiniGamePaymentDialog::resize(float width, float height) {
    VMiniGameDialog::resize(width, height);
    const bool withOfferwall = m_offerwall && offerwallFn;
    float listH = innerH();
    if (m_offerwall) {
        m_offerwall->setW(innerW());
        // The button reaches 20 below the inner area. With an inner height of 400 and a button 60
        // high, its top is 40 above the inner bottom and the list gets 400 - 60 + 10 = 350, ending
        // 50 above it, so 10 stays free between them.
        m_offerwall->setPosition(innerL(), innerB() - m_offerwall->h() + kOfferwallOverlap);
        if (withOfferwall) listH = innerH() - m_offerwall->h() + kOfferwallGap;
    }
    if (m_list) {
        m_list->setPosition(innerL(), innerT());
        // A button taller than the inner area plus the gap would make the height negative, so it
        // stops at 0.
        m_list->resize(innerW(), std::max(0.0f, listH));
    }
}

void VMiniGamePaymentDialog::onSelect() {
    if (!m_list) return;
    // A selection that holds no pack ends here, which also covers a change signal raised by
    // clearing the index below. The local shared pointer keeps the pack alive through that
    // clearing.
    auto pack = m_list->selectedItem().as<PaymentItem>();
    if (!pack || !purchaseFn) return;
    // Clear first: the purchase may open dialogs; the same pack can be chosen again.
    m_list->setSelectedIndex(-1);
    purchaseFn(pack);
}

void VMiniGamePaymentDialog::cleanup() {
    VMiniGameDialog::cleanup();
    purchaseFn = nullptr;
    offerwallFn = nullptr;
}

}
