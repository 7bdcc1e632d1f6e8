#pragma once
#include <functional>
#include <memory>
#include <string>

#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/controls/button.hpp"

namespace lib {

class Image;
struct PaymentItem;
class Text;

// A row of the premium shop: the pack's picture, "<quantity> <currency>", "+<bonus> <free>"
// when the pack has a bonus, and the store's price at the right (on a price button when the
// theme gives one).
class VMiniGamePaymentItemRenderer : public Button, public IInfiniteContainerItem {
public:
    using ItemTexture = std::function<std::shared_ptr<const platform::Texture>(const PaymentItem&, int index)>;
    VMiniGamePaymentItemRenderer(std::shared_ptr<platform::FontRegistry> fonts, std::string credits, std::string free,
                                 ItemTexture getItemTexture);

    void setList(InfiniteContainer* value) override { m_list = value; }
    void setData(const Value& item) override;

    Image* addImage(std::unique_ptr<Image> image);
    Text* addItemText(std::unique_ptr<Text> text);
    Text* addBonusText(std::unique_ptr<Text> text);
    Text* addPriceText(std::unique_ptr<Text> text);
    Button* addPriceButton(std::unique_ptr<Button> button);

    void setW(float value) override;
    void setH(float value) override;

    Image* image() const { return m_image; }
    Text* itemText() const { return m_item; }
    Text* bonusText() const { return m_bonus; }
    Text* priceText() const { return m_price; }
    Button* priceButton() const { return m_priceButton; }

protected:
    void positionText();

private:
    std::string m_credits, m_free;
    ItemTexture m_getItemTexture;
    InfiniteContainer* m_list = nullptr;  // not owned: the list owns this row
    Image* m_image = nullptr;             // children
    Text* m_item = nullptr;
    Text* m_bonus = nullptr;
    Text* m_price = nullptr;
    Button* m_priceButton = nullptr;
};

}
