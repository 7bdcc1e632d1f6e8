#pragma once
#include <memory>
#include <string>

#include "lib/widgets/containers/container.hpp"

namespace lib {

class Image;
class Text;

// An icon beside a Text: in a fixed width (icon at one edge, the text in the rest), or
// growing with its text (the label's autoSizeH on), the icon following the text and w()
// reporting icon + gap + text. Parts are added first, the size written last.
class IconLabel : public Container {
public:
    unsigned gap = 0;
    bool alignRight = false;

    Text* addLabel(std::unique_ptr<Text> label);
    platform::DisplayObject* addIcon(std::unique_ptr<platform::DisplayObject> icon);
    Text* label() const { return m_label; }
    platform::DisplayObject* icon() const { return m_icon; }
    Image* iconImage() const;

    void setText(std::string text);
    // The right edge of the drawn text; 0 without a label.
    float textRight() const;

    float w() const override;
    void setW(float value) override;
    void setH(float value) override;

private:
    platform::DisplayObject* m_icon = nullptr;  // children, owned by the display tree
    Text* m_label = nullptr;
};

}
