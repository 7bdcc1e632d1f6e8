#pragma once
#include <functional>
#include <memory>
#include <string>

#include "lib/widgets/containers/container.hpp"
#include "lib/widgets/touch_listener.hpp"

namespace platform {
class FontRegistry;
class Texture;
}

namespace lib {

class IButtonBackground;
class IconLabel;
class Image;
class SyncClickListener;
class Text;

// The one button of the interface: up to four optional parts (a skin behind everything, an
// icon, a label, a tag at the right), four visual states and one callback, `click`, run on a
// tap while enabled, after the state is back to "up" or "selected". Parts are added first and
// the size written last; setW and setH place them. Without a skin the state shows as alpha.
class Button : public Container {
public:
    static constexpr const char* STATE_UP = "up";
    static constexpr const char* STATE_DOWN = "down";
    static constexpr const char* STATE_DISABLED = "disabled";
    static constexpr const char* STATE_SELECTED = "selected";

    explicit Button(std::shared_ptr<platform::FontRegistry> fonts = nullptr);
    ~Button() override;

    IButtonBackground* addBackground(std::unique_ptr<IButtonBackground> background);
    platform::DisplayObject* addIcon(std::unique_ptr<platform::DisplayObject> icon);
    Image* addIconImage(std::shared_ptr<const platform::Texture> texture);
    Text* addLabel(std::unique_ptr<Text> label);
    // A Text 200 × 20 holding `text` (needs the fonts given to the constructor).
    Text* addLabelText(std::string text);
    IconLabel* addTag(std::unique_ptr<IconLabel> tag);

    IButtonBackground* background() const { return m_background; }
    platform::DisplayObject* icon() const { return m_icon; }
    Image* iconImage() const;
    Text* label() const { return m_label; }
    IconLabel* tag() const { return m_tag; }

    void setPadding(int padding) { paddingL = paddingR = paddingT = paddingB = padding; }
    float innerL() const;
    float innerR() const;
    float innerW() const;
    void setTextLabel(std::string text);
    void setTextTag(std::string text);

    const std::string& state() const { return m_state; }
    void setState(const std::string& state);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool selected() const { return m_selected; }
    virtual void setSelected(bool selected);

    void setW(float value) override;
    void setH(float value) override;

    // Routes clicks through the stage's secure-click dispatcher when its switch is on
    // (SecureClicks::of(stage)); off stage or with the switch off, nothing changes.
    void enableSecureClick();
    void disableSecureClick();
    TouchListener& touchListener() { return m_touch; }

    int paddingL = 6, paddingR = 6, paddingT = 6, paddingB = 6;
    int gap = 6;
    int offsetY = 0;
    bool iconInLayout = true;
    bool alignRight = false;
    std::function<void()> click;

protected:
    virtual void onStateChanged();
    virtual void onClick();
    virtual void onDown();
    virtual void onUp();
    virtual void onAny();
    bool setProperty(const std::string& key, const Json& value) override;
    void placeIcon();
    void placeLabelY();
    void placeLabelX();
    void placeTag();

    std::shared_ptr<platform::FontRegistry> m_fonts;

private:
    std::string m_state = STATE_UP;
    bool m_enabled = true;
    bool m_selected = false;
    TouchListener m_touch;
    // Children, owned by the display tree.
    IButtonBackground* m_background = nullptr;
    platform::DisplayObject* m_icon = nullptr;
    Text* m_label = nullptr;
    IconLabel* m_tag = nullptr;
    bool m_secureRegistered = false;
    // The stage's dispatcher this button registered with; it may go before the button.
    std::weak_ptr<SyncClickListener> m_secureListener;
};

}
