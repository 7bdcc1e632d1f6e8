/*
 * Shows one purchasable pack as a list row and keeps its parts laid out. The builder adds the
 * optional parts first and then sets the size, which places them; setData() fills them from a pack
 * and can be called again with another. Parts that were not added are skipped. The row searches
 * the list given to setList() for its own position, which helps pick the picture.
 */
#include "lib/minigames/view/payments/v_mini_game_payment_item_renderer.hpp"

#include <algorithm>

#include "lib/multiplatform/payment/payment_item.hpp"
#include "lib/widgets/containers/infinite_container.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace lib {

VMiniGamePaymentItemRenderer::VMiniGamePaymentItemRenderer(std::shared_ptr<platform::FontRegistry> fonts,
                                                           std::string credits, std::string free,
                                                           ItemTexture getItemTexture)
    : Button(std::move(fonts)),
      m_credits(std::move(credits)),
      m_free(std::move(free)),
      m_getItemTexture(std::move(getItemTexture)) {}

Image* VMiniGamePaymentItemRenderer::addImage(std::unique_ptr<Image> image) {
    m_image = addChild(std::move(image));
    m_image->centerPivot();
    return m_image;
}

Text* VMiniGamePaymentItemRenderer::addItemText(std::unique_ptr<Text> text) {
    m_item = addChild(std::move(text));
    m_item->setX(innerL());
    return m_item;
}

Text* VMiniGamePaymentItemRenderer::addBonusText(std::unique_ptr<Text> text) {
    m_bonus = addChild(std::move(text));
    // Follows the item text's x when that text was added first, otherwise starts at the inner left
    // edge.
    m_bonus->setX(m_item ? m_item->x() : innerL());
    return m_bonus;
}

Text* VMiniGamePaymentItemRenderer::addPriceText(std::unique_ptr<Text> text) {
    m_price = addChild(std::move(text));
    m_price->setX(innerR() - m_price->width());
    return m_price;
}

Button* VMiniGamePaymentItemRenderer::addPriceButton(std::unique_ptr<Button> button) {
    m_priceButton = addChild(std::move(button));
    m_priceButton->setX(innerR() - m_priceButton->w());
    return m_priceButton;
}

void VMiniGamePaymentItemRenderer::setData(const Value& value) {
    auto pack = value.as<PaymentItem>();
    if (!pack) return;
    if (m_image && m_getItemTexture) {
        int index = -1;
        if (m_list && m_list->items()) {
            const auto& items = *m_list->items();
            // The row isn't told its position, so it looks its value up; among equal values the
            // first wins. With no list or no match the index stays -1, for which the theme's
            // lookup gives no picture and the image is hidden.
            auto it = std::find(items.begin(), items.end(), value);
            if (it != items.end()) index = static_cast<int>(it - items.begin());
        }
        if (auto texture = m_getItemTexture(*pack, index)) {
            m_image->setTexture(texture);
            m_image->readjustSize();
            m_image->centerPivot();
            m_image->setVisible(true);
        } else {
            m_image->setVisible(false);
        }
    }
    if (m_item) m_item->setText(std::to_string(pack->quantity) + " " + m_credits);
    if (m_bonus) {
        // Hidden for a pack without a bonus, so text from an earlier pack doesn't stay on show.
        m_bonus->setVisible(pack->bonus > 0);
        if (pack->bonus > 0) m_bonus->setText("+" + std::to_string(pack->bonus) + " " + m_free);
    }
    const std::string price = pack->price.value_or("");
    if (m_priceButton) m_priceButton->setTextLabel(price);
    else if (m_price) m_price->setText(price);
    positionText();
}

void VMiniGamePaymentItemRenderer::positionText() {
    // A negative height means none is set yet; setH() comes back here later. With h 88 and two
    // texts 32 high, block is 64, so the item sits at 12 and the bonus at 44.
    if (!m_item || h() < 0) return;
    const bool withBonus = m_bonus && m_bonus->visible();
    const float block = m_item->height() + (withBonus ? m_bonus->height() : 0);
    const float top = static_cast<float>(halfDown(h() - block));
    m_item->setY(top);
    if (withBonus) m_bonus->setY(top + m_item->height());
}

void VMiniGamePaymentItemRenderer::setW(float value) {
    Button::setW(value);
    if (m_priceButton) m_priceButton->setX(innerR() - m_priceButton->w());
    if (m_price) m_price->setX(innerR() - m_price->width());
    // The pivot is the image's centre, so half its width puts the left edge at 0.
    if (m_image) m_image->setX(static_cast<float>(halfDown(m_image->width())));
}

void VMiniGamePaymentItemRenderer::setH(float value) {
    Button::setH(value);
    if (m_priceButton) m_priceButton->setY(static_cast<float>(halfDown(value - m_priceButton->h())));
    if (m_price) m_price->setY(static_cast<float>(halfDown(value - m_price->height())));
    if (m_image) m_image->setY(static_cast<float>(halfDown(value)));
    positionText();
}

}
