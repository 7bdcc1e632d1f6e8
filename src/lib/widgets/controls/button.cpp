/*
 * Turns touch callbacks into a state string and shows it through the skin, or through the alpha
 * when there is none. Positions come from the paddings, the gap and the icon: innerL and innerR
 * bound the text area, the tag ends at its right edge and the label fills what is left. The add
 * methods give each part a first position and setW and setH compute it again, so a changed
 * padding, gap or alignRight shows after the next such call. Clicks arrive either from the touch
 * listener or from the stage's shared secure listener, and both end in onClick.
 */
#include "lib/widgets/controls/button.hpp"

#include <algorithm>
#include <optional>

#include "lib/widgets/controls/i_button_background.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/sync_click_listener.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/stage.hpp"

namespace lib {

// The lambdas call the virtual handlers, so a subclass changes a reaction by overriding onClick or
// its siblings and need not touch the listener.
Button::Button(std::shared_ptr<platform::FontRegistry> fonts) : m_fonts(std::move(fonts)), m_touch(this) {
    m_touch.down = [this] { onDown(); };
    m_touch.up = [this] { onUp(); };
    m_touch.click = [this] { onClick(); };
    m_touch.any = [this] { onAny(); };
}

Button::~Button() {
    // The secure listener holds a callback that captures this button, so the entry has to go
    // before the button does. A failed lock means the listener is already gone and there is
    // nothing to remove.
    if (auto listener = m_secureListener.lock(); listener && m_secureRegistered) listener->removeListener(this);
}

IButtonBackground* Button::addBackground(std::unique_ptr<IButtonBackground> background) {
    if (!background) return nullptr;
    platform::DisplayObject* display = &background->displayObject();
    // Ownership moves from the skin interface to the display tree. The display pointer is taken
    // first and the skin released before it is wrapped again, so two unique_ptrs never own the
    // same object.
    m_background = background.release();
    addChildAt(std::unique_ptr<platform::DisplayObject>(display), 0);
    m_background->setState(m_state);
    return m_background;
}

platform::DisplayObject* Button::addIcon(std::unique_ptr<platform::DisplayObject> icon) {
    std::size_t index = numChildren();
    // Inserting at the label's index puts the icon just beneath the label, whichever of the two
    // was added first.
    if (m_label) index = childIndex(m_label).value_or(index);
    m_icon = addChildAt(std::move(icon), index);
    placeIcon();
    return m_icon;
}

Image* Button::addIconImage(std::shared_ptr<const platform::Texture> texture) {
    // The cast holds because addIcon returns the very object made here.
    return static_cast<Image*>(addIcon(std::make_unique<Image>(std::move(texture))));
}

// Null when there is no icon or when addIcon was given another kind of display object.
Image* Button::iconImage() const { return dynamic_cast<Image*>(m_icon); }

Text* Button::addLabel(std::unique_ptr<Text> label) {
    m_label = addChild(std::move(label));
    m_label->setX(innerL());
    placeLabelY();
    return m_label;
}

Text* Button::addLabelText(std::string text) {
    return addLabel(std::make_unique<Text>(m_fonts, 200, 20, std::move(text)));
}

IconLabel* Button::addTag(std::unique_ptr<IconLabel> tag) {
    m_tag = addChild(std::move(tag));
    placeTag();
    return m_tag;
}

// With paddingL 6, gap 6 and an icon 20 wide on the left, the text area starts at 32; without the
// icon, or with iconInLayout off, it starts at 6.
float Button::innerL() const {
    if (m_icon && iconInLayout && !alignRight)
        return static_cast<float>(paddingL) + m_icon->width() + static_cast<float>(gap);
    return static_cast<float>(paddingL);
}

float Button::innerR() const {
    float right = w() - static_cast<float>(paddingR);
    if (m_icon && iconInLayout && alignRight) right -= m_icon->width() + static_cast<float>(gap);
    return right;
}

// A button narrower than its paddings would give a negative width: at width 0 with the default
// paddings, -6 - 6 = -12 becomes 1.
float Button::innerW() const { return std::max(1.0f, innerR() - innerL()); }

void Button::setTextLabel(std::string text) {
    if (m_label) m_label->setText(std::move(text));
}

void Button::setTextTag(std::string text) {
    if (!m_tag) return;
    m_tag->setText(std::move(text));
    // The new text can change the tag's width, so the tag is aligned to the right edge again and
    // the label refitted.
    placeTag();
}

void Button::placeIcon() {
    if (!m_icon) return;
    m_icon->setX(alignRight ? w() - static_cast<float>(paddingR) - m_icon->width() : static_cast<float>(paddingL));
    m_icon->setY(static_cast<float>(halfDown(h() - m_icon->height())));
}

void Button::placeLabelY() {
    if (m_label) m_label->setY(static_cast<float>(offsetY + halfDown(h() - m_label->height())));
}

void Button::placeTag() {
    if (!m_tag) return;
    m_tag->setX(innerR() - m_tag->w());
    m_tag->setY(static_cast<float>(halfDown(h() - m_tag->h())));
    // Before the first setW the width may still be 0, and fitting the label then would squeeze it
    // to the minimum of 1.
    if (w() > 0) placeLabelX();
}

// The label takes the text area up to the tag, `gap` before it: a long text is scaled down
// beside its price instead of running into it (a tag hidden for a while keeps its room).
void Button::placeLabelX() {
    if (!m_label) return;
    float right = innerR();
    // At width 200 with the defaults and no icon, innerR is 194; a tag 40 wide stands at 154, so
    // the label ends at 148 and is 142 wide.
    if (m_tag) right = std::min(right, m_tag->x() - static_cast<float>(gap));
    m_label->setWidth(std::max(1.0f, right - innerL()));
    m_label->setX(innerL());
}

void Button::setW(float value) {
    Container::setW(value);
    if (m_background) m_background->setSkinWidth(w());
    if (m_icon)
        m_icon->setX(alignRight ? w() - static_cast<float>(paddingR) - m_icon->width() : static_cast<float>(paddingL));
    // The tag moves before the label is fitted, because placeLabelX reads the tag's x.
    if (m_tag) m_tag->setX(innerR() - m_tag->w());
    placeLabelX();
}

void Button::setH(float value) {
    Container::setH(value);
    if (m_background) m_background->setSkinHeight(h());
    placeLabelY();
    if (m_icon) m_icon->setY(static_cast<float>(halfDown(h() - m_icon->height())));
    if (m_tag) m_tag->setY(static_cast<float>(halfDown(h() - m_tag->h())));
}

void Button::setState(const std::string& state) {
    // Writing the current state again is a no-op, so onStateChanged runs only on a real change.
    if (state == m_state) return;
    m_state = state;
    onStateChanged();
}

void Button::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // The selected flag survives disabling, so a selected button comes back as selected and not as
    // up.
    setState(enabled ? (m_selected ? STATE_SELECTED : STATE_UP) : STATE_DISABLED);
}

void Button::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    // Clearing the flag on a disabled button returns it to the disabled look.
    setState(selected ? STATE_SELECTED : (m_enabled ? STATE_UP : STATE_DISABLED));
}

void Button::onStateChanged() {
    if (m_background) {
        m_background->setState(m_state);
        return;
    }
    float alpha = 1;
    if (m_state == STATE_DISABLED) alpha = 0.3f;
    if (m_state == STATE_DOWN) alpha = 0.6f;
    if (m_state == STATE_SELECTED) alpha = 0.8f;
    // This overwrites the alpha of the whole button, so on a button without a skin an alpha set by
    // the owner lasts only until the next state change.
    setAlpha(alpha);
}

void Button::onClick() {
    if (m_enabled && click) click();
}

void Button::onDown() {
    if (m_enabled) setState(STATE_DOWN);
}

void Button::onUp() {
    if (m_enabled) setState(m_selected ? STATE_SELECTED : STATE_UP);
}

void Button::onAny() {
    platform::Stage* s = stage();
    if (!s || !m_touch.event()) return;
    bool over = m_enabled && m_touch.event()->interactsWith(*this);
    s->setCursor(over ? platform::MouseCursor::Hand : platform::MouseCursor::Auto);
}

void Button::enableSecureClick() {
    platform::Stage* s = stage();
    if (!s) return;
    SecureClicks& secure = SecureClicks::of(*s);
    if (!secure.enabled) return;
    // The first button to get here creates the listener, and later ones on the same stage join it.
    if (!secure.listener) secure.listener = std::make_shared<SyncClickListener>(*s);
    secure.listener->addListener(this, [this] { onClick(); });
    m_secureListener = secure.listener;
    m_secureRegistered = true;
    // The secure listener now calls onClick, so the touch route is cut; otherwise one tap could
    // run it twice.
    m_touch.click = nullptr;
}

void Button::disableSecureClick() {
    if (auto listener = m_secureListener.lock(); listener && m_secureRegistered) {
        listener->removeListener(this);
        m_secureRegistered = false;
    }
    m_touch.click = [this] { onClick(); };
}

bool Button::setProperty(const std::string& key, const Json& value) {
    // The comma expression runs the setter and then returns true. A known key with a value of the
    // wrong type matches no branch and goes on to Container.
    if (key == "enabled" && value.is_boolean()) return setEnabled(value.get<bool>()), true;
    if (key == "selected" && value.is_boolean()) return setSelected(value.get<bool>()), true;
    if (key == "textLabel" && value.is_string()) return setTextLabel(value.get<std::string>()), true;
    if (key == "textTag" && value.is_string()) return setTextTag(value.get<std::string>()), true;
    return Container::setProperty(key, value);
}

}
