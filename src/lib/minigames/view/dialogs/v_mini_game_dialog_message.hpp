#pragma once
#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace lib {

// A dialog whose message fills the inner area exactly: alerts and error dialogs.
class VMiniGameDialogMessage : public VMiniGameDialog {
public:
    void resize(float width, float height) override;
};

}
