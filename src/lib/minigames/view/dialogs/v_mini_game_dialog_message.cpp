/*
 * Stretches the message over the inner area once the base has placed the title and buttons that
 * bound it.
 */
#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"

#include "lib/widgets/text/text.hpp"

namespace lib {

void VMiniGameDialogMessage::resize(float width, float height) {
    VMiniGameDialog::resize(width, height);
    Text* text = message();
    if (!text) return;
    text->setWidth(innerW());
    text->setHeight(innerH());
    // The pivot must follow the new size, or the text's bottom would miss innerB.
    text->setPivotX(static_cast<float>(halfDown(text->width())));
    text->setPivotY(static_cast<float>(halfDown(text->height())));
    text->setPosition(innerL() + static_cast<float>(halfDown(innerW())),
                      innerB() - static_cast<float>(halfDown(text->height())));
}

}
