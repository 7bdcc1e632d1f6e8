/*
 * Builds a dialog from optional parts held as raw pointers to children, and recomputes their
 * places in resize. The inner area is derived at each read from the title's current position and
 * the button row's current height, so resize has to place those before the message, and the
 * message before the icon. init creates the button row, which makes it a precondition of
 * addButton. Clicks on the close button pass through the virtual onClose to closeFn.
 */
#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

#include <algorithm>

#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/display/scale9_image.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"
#include "lib/widgets/text/text.hpp"

namespace lib {

VMiniGameDialog::VMiniGameDialog() = default;
VMiniGameDialog::~VMiniGameDialog() = default;

// The layout is handed the padding as it stands now, so padding has to be set before init.
void VMiniGameDialog::init() {
    auto row = std::make_unique<Container>();
    row->setLayout(std::make_unique<LayoutHorizontal>(*row, padding, "center", "center"));
    m_buttons = addChild(std::move(row));
}

void VMiniGameDialog::cleanup() {
    Container::cleanup();
    signalClosed.removeAll();
    signalHide.removeAll();
}

float VMiniGameDialog::innerL() const { return static_cast<float>(padding); }
float VMiniGameDialog::innerR() const { return w() - static_cast<float>(padding); }

// A hidden title reserves no room. With padding 10 and a visible title 30 high at y 10, the area
// starts at 50.
float VMiniGameDialog::innerT() const {
    if (m_title && m_title->visible()) return m_title->y() + m_title->height() + static_cast<float>(padding);
    return static_cast<float>(padding);
}

// The row takes its height plus padding on both sides: height 400, padding 10 and a row of 50 give
// 330.
float VMiniGameDialog::innerB() const {
    const float p = static_cast<float>(padding);
    if (hasButtons()) return h() - p - buttonRowHeight() - p;
    return h() - p;
}

bool VMiniGameDialog::hasButtons() const { return m_buttons && m_buttons->numChildren() > 0; }

// Asks the layout and not the row itself, because resize sets the row's own height from this
// value.
float VMiniGameDialog::buttonRowHeight() const {
    if (!hasButtons() || !m_buttons->layout()) return 0;
    return m_buttons->layout()->childrenHeight();
}

void VMiniGameDialog::resize(float width, float height) {
    Container::resize(width, height);
    const float p = static_cast<float>(padding);
    if (m_background) {
        m_background->setPosition(static_cast<float>(-m_backgroundMarginH), static_cast<float>(-m_backgroundMarginV));
        // A margin of 20 on a 300 wide dialog gives x -20 and width 340. The clamp is needed
        // because converting a negative float to unsigned is undefined.
        m_background->setSize(
            static_cast<unsigned>(std::max(0.0f, w() + 2.0f * static_cast<float>(m_backgroundMarginH))),
            static_cast<unsigned>(std::max(0.0f, h() + 2.0f * static_cast<float>(m_backgroundMarginV))));
    }
    if (m_close) m_close->setPosition(w() - m_close->w() + p, -p);
    if (m_title) {
        // The title line keeps clear of the close button on its corner, on both sides so that a
        // centred title stays centred on the dialog.
        float inset = 0;
        // A close button that ends above the title line costs no width. With w 300, padding 10 and
        // a 40 by 40 button, the button's x is 270 and innerR 290, so the inset is 20 and the
        // title gets 240 of the 280 inner width.
        if (m_close && m_close->visible() && m_close->y() + m_close->h() > p)
            inset = std::max(0.0f, innerR() - m_close->x());
        m_title->setX(innerL() + inset);
        m_title->setWidth(std::max(1.0f, innerW() - 2 * inset));
        m_title->setY(p);
    }
    if (hasButtons()) {
        // The width goes in before the layout runs, and the height is read after it, since the row
        // is anchored by its bottom edge.
        m_buttons->setW(innerW());
        m_buttons->layout()->update();
        const float rowH = buttonRowHeight();
        m_buttons->setH(rowH);
        m_buttons->setPosition(innerL(), h() - p - rowH);
    }
    if (m_message) {
        // The pivot is the middle of the text, so this rests its bottom edge on innerB: height 40
        // and innerB 330 give y 310.
        m_message->setPosition(innerL() + static_cast<float>(halfDown(innerW())),
                               innerB() - static_cast<float>(halfDown(m_message->height())));
    }
    if (m_icon) {
        const float top = innerT();
        // The message's y is its middle, not its top edge. With top 50 and message y 310 the
        // icon's centre lands at 180.
        const float y = m_message ? top + static_cast<float>(halfDown(m_message->y() - top))
                                  : top + static_cast<float>(halfDown(innerH()));
        m_icon->setPosition(innerL() + static_cast<float>(halfDown(innerW())), y);
    }
}

Scale9Image* VMiniGameDialog::addBackground(std::shared_ptr<const Scale9Textures> textures, int marginH, int marginV) {
    m_backgroundMarginH = marginH;
    m_backgroundMarginV = marginV;
    m_background = addChild(std::make_unique<Scale9Image>(std::move(textures)));
    return m_background;
}

Text* VMiniGameDialog::addTitle(std::unique_ptr<Text> text) {
    m_title = addChild(std::move(text));
    // innerT reads the title's y, so this gives it a usable value even before the first resize.
    m_title->setPosition(static_cast<float>(padding), static_cast<float>(padding));
    return m_title;
}

Button* VMiniGameDialog::addClose(std::unique_ptr<Button> button) {
    m_close = addChild(std::move(button));
    m_close->click = [this] { onClose(); };
    return m_close;
}

Image* VMiniGameDialog::addIcon(std::unique_ptr<Image> image) {
    m_icon = addChild(std::move(image));
    // The pivot is taken from the size at this moment; resize moves the icon but does not
    // recompute it.
    m_icon->setPivotX(static_cast<float>(halfDown(m_icon->width())));
    m_icon->setPivotY(static_cast<float>(halfDown(m_icon->height())));
    return m_icon;
}

Text* VMiniGameDialog::addMessage(std::unique_ptr<Text> text) {
    m_message = addChild(std::move(text));
    m_message->setPivotX(static_cast<float>(halfDown(m_message->width())));
    m_message->setPivotY(static_cast<float>(halfDown(m_message->height())));
    return m_message;
}

Button* VMiniGameDialog::addButton(std::unique_ptr<Button> button) {
    // The button joins the row, not the dialog. The first one also raises innerB, and the row gets
    // its size and position at the next resize.
    Button* raw = m_buttons->addChild(std::move(button));
    m_buttons->layout()->update();
    return raw;
}

void VMiniGameDialog::removeIcon() {
    if (!m_icon) return;
    Image* old = m_icon;
    // Cleared before the removal, so nothing that runs during it can reach the icon through
    // m_icon.
    m_icon = nullptr;
    removeChild(old);
}

void VMiniGameDialog::onClose() {
    if (closeFn) closeFn();
}

void VMiniGameDialog::raiseClose() {
    // While the close button itself is being added m_close is not assigned yet, so this does
    // nothing. The parent check skips a button that has been taken out of the dialog.
    if (m_close && m_close->parent() == this) setChildIndex(m_close, numChildren());
}

}
