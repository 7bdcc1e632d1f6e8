#pragma once
#include <memory>
#include <optional>
#include <string>

#include "lib/widgets/controls/button.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

// A check box: a button whose icon shows the unchecked or checked texture and whose label may
// show one text per position; a tap flips it (the selected flag is the position). A tap
// dispatches signalChanged, then signalToggled, then runs click; a caller writing selected
// dispatches only signalChanged.
class ButtonToggle : public Button {
public:
    ButtonToggle(std::shared_ptr<const platform::Texture> uncheckedTexture,
                 std::shared_ptr<const platform::Texture> checkedTexture,
                 std::shared_ptr<platform::FontRegistry> fonts = nullptr);

    void setSelected(bool selected) override;

    std::shared_ptr<const platform::Texture> textureUnchecked, textureChecked;
    std::optional<std::string> textSelected, textUnSelected;
    platform::Signal<> signalToggled;
    platform::Signal<> signalChanged;

protected:
    void onClick() override;
};

}
