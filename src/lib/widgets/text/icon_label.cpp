/*
 * Lays out an optional icon and an optional label side by side in the container that owns them.
 * setW() does the horizontal placing and setH() the vertical centring; adding a part only stores
 * it, so the sizes have to be set afterwards for it to move into place.
 */
#include "lib/widgets/text/icon_label.hpp"

#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace lib {

Text* IconLabel::addLabel(std::unique_ptr<Text> label) {
    m_label = addChild(std::move(label));
    return m_label;
}

platform::DisplayObject* IconLabel::addIcon(std::unique_ptr<platform::DisplayObject> icon) {
    m_icon = addChild(std::move(icon));
    return m_icon;
}

Image* IconLabel::iconImage() const { return dynamic_cast<Image*>(m_icon); }

void IconLabel::setText(std::string text) {
    if (m_label) m_label->setText(std::move(text));
    // A label 50 wide with gap 4 puts the icon at 54, so it follows the end of the text as that
    // changes.
    if (m_icon && m_label && m_label->autoSizeH()) m_icon->setX(m_label->width() + static_cast<float>(gap));
}

float IconLabel::textRight() const {
    if (!m_label) return 0;
    platform::Rectangle b = m_label->textBounds();
    return m_label->x() + b.x + b.width;
}

float IconLabel::w() const {
    // An autosizing label makes the width follow the parts, whatever setW() was given: icon 16,
    // gap 4 and label 50 give 70. This is why setW() reads w() back.
    if (m_label && m_label->autoSize() != platform::AutoSize::None) {
        float sum = 0;
        if (m_icon) sum = static_cast<float>(whole(m_icon->width() + static_cast<float>(gap)));
        return static_cast<float>(whole(sum + m_label->width()));
    }
    return Container::w();
}

void IconLabel::setW(float value) {
    Container::setW(value);
    float width = w();
    float g = static_cast<float>(gap);
    if (m_icon && alignRight) {
        m_icon->setX(width - m_icon->width());
        if (m_label) {
            // The label's width is set before its x, which is counted back from the icon: at width
            // 100, icon 16 and gap 4 the icon sits at 84 and an 80 wide label at 0.
            m_label->setWidth(width - m_icon->width() - g);
            m_label->setX(m_icon->x() - g - m_label->width());
        }
    } else if (m_icon) {
        m_icon->setX(0);
        if (m_label) {
            // Here x comes first, since the label gets what is left to its right: x 20, width 80.
            m_label->setX(m_icon->width() + g);
            m_label->setWidth(width - m_label->x());
        }
    } else if (m_label) {
        m_label->setX(0);
        m_label->setWidth(width);
    }
}

void IconLabel::setH(float value) {
    Container::setH(value);
    float height = h();
    if (m_icon) m_icon->setY(static_cast<float>(halfDown(height - m_icon->height())));
    if (m_label) m_label->setY(static_cast<float>(halfDown(height - m_label->height())));
}

}
