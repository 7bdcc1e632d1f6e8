#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace lib {

class InfiniteContainer;
struct PaymentItem;

// The premium shop: the packs the store knows, one row each, and an offerwall button below
// them when an offerwall is there. Choosing a row hands its pack to purchaseFn and clears
// the selection, so the same pack can be chosen again. Made anew for each opening.
class VMiniGamePaymentDialog : public VMiniGameDialog {
public:
    using Items = std::vector<std::shared_ptr<PaymentItem>>;

    InfiniteContainer* addList(std::unique_ptr<InfiniteContainer> list);
    // The offerwall button, made by the theme; hidden until a set-up brings an offerwall.
    Button* setOfferwallButton(std::unique_ptr<Button> button);

    void setupPayments(Items packs, std::function<void(const std::shared_ptr<PaymentItem>&)> onPurchase,
                       std::function<void()> onOfferwall);
    void resize(float width, float height) override;
    void cleanup() override;
    void onSelect();

    const Items& items() const { return m_items; }
    InfiniteContainer* list() const { return m_list; }
    Button* offerwall() const { return m_offerwall; }
    std::function<void(const std::shared_ptr<PaymentItem>&)> purchaseFn;
    std::function<void()> offerwallFn;

private:
    InfiniteContainer* m_list = nullptr;  // children
    Button* m_offerwall = nullptr;
    Items m_items;
};

}
