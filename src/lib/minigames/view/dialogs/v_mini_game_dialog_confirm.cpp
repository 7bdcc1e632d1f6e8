/*
 * Puts both answers into the inherited button row and reports them through confirmFn, which is
 * read at click time and so may be set after the buttons.
 */
#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"

#include "lib/widgets/controls/button.hpp"

namespace lib {

Button* VMiniGameDialogConfirm::addAccept(std::unique_ptr<Button> button) {
    m_accept = addButton(std::move(button));
    m_accept->click = [this] {
        if (confirmFn) confirmFn(true);
    };
    return m_accept;
}

Button* VMiniGameDialogConfirm::addReject(std::unique_ptr<Button> button) {
    m_reject = addButton(std::move(button));
    m_reject->click = [this] {
        if (confirmFn) confirmFn(false);
    };
    return m_reject;
}

}
