#pragma once
#include "platform/display/display_object_container.hpp"

namespace platform {
class TweenManager;
}

namespace lib {

class VMiniGameDialogViewStack;

// The root of the 2D interface, scaled by the asset manager so the logical screen fills the
// device. Five layers, bottom to top: full-screen views (login screen, main frame, run HUD),
// controls, the dialog stack, the tutorial overlay, and the loading overlays. Alerts and
// error dialogs are added to the root itself, above every layer.
class VMiniGameDisplayRoot : public platform::DisplayObjectContainer {
public:
    explicit VMiniGameDisplayRoot(platform::TweenManager& tweens);

    // Children of the root, owned by it.
    platform::DisplayObjectContainer* const layerViews;
    platform::DisplayObjectContainer* const layerControls;
    VMiniGameDialogViewStack* const layerDialogs;
    platform::DisplayObjectContainer* const layerTutorial;
    platform::DisplayObjectContainer* const layerModal;
};

}
