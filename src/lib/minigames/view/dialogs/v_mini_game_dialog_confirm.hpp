#pragma once
#include <functional>
#include <memory>

#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"

namespace lib {

// The yes/no prompt: a message with an accept and a reject button (accept left of reject,
// in the order the theme adds them). confirmFn hears true for accept, false for reject; its
// message starts at the top of the dialog whether the title shows or not.
class VMiniGameDialogConfirm : public VMiniGameDialogMessage {
public:
    Button* addAccept(std::unique_ptr<Button> button);
    Button* addReject(std::unique_ptr<Button> button);
    float innerT() const override { return static_cast<float>(padding); }

    Button* accept() const { return m_accept; }
    Button* reject() const { return m_reject; }
    std::function<void(bool)> confirmFn;

private:
    Button* m_accept = nullptr;  // in the button row
    Button* m_reject = nullptr;
};

}
