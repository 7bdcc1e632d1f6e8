/*
 * Builds the frame's three children and then keeps them in step: setType gives one mode to both
 * the background and the header, and resize shares the box out among them. The constructor places
 * nothing, so the layout holds only from the first resize on.
 */
#include "game/view/ui/main/v_main.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "lib/widgets/display/image.hpp"

namespace game {

VMain::VMain(Theme& theme) {
    auto picture = std::make_unique<lib::Image>(theme.picture(ui_assets::kBackground), true);
    picture->setTouchable(false);
    background = addChild(std::move(picture));
    header = addChild(std::make_unique<VHeader>(theme));
    views = addChild(std::make_unique<lib::ViewStack>(*theme.context().tweens));
}

void VMain::setType(const std::string& type) {
    background->setVisible(type != VHeader::TYPE_MENU && type != VHeader::TYPE_SHOP_DESIGNS);
    header->setHeaderType(type);
}

void VMain::resize(float width, float height) {
    lib::Container::resize(width, height);
    background->setWidth(width);
    background->setHeight(height);
    const float pad = static_cast<float>(padding);
    header->setPosition(pad, pad);
    header->setW(width - 2 * pad);
    views->setPosition(pad, static_cast<float>(kHeaderBand));
    // In a 1000 x 800 box the views get 960 x 680: the height loses the header band of 100 and 20
    // below.
    views->resize(width - 2 * pad, height - static_cast<float>(kHeaderBand) - pad);
}

}
