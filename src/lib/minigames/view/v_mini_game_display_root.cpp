/*
 * Builds the root's layers once, at construction, each as a child named for lookup or debugging.
 */
#include "lib/minigames/view/v_mini_game_display_root.hpp"

#include <memory>

#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"

namespace lib {

namespace {
platform::DisplayObjectContainer* layer(platform::DisplayObjectContainer& root, const char* name) {
    auto* added = root.addChild(std::make_unique<platform::DisplayObjectContainer>());
    added->setName(name);
    return added;
}
}

// Fields initialise in their declaration order, and each addChild() puts its layer above the
// earlier ones, so reordering the fields in the class would change the stacking.
VMiniGameDisplayRoot::VMiniGameDisplayRoot(platform::TweenManager& tweens)
    : layerViews(layer(*this, "layerViews")),
      layerControls(layer(*this, "layerControls")),
      layerDialogs(addChild(std::make_unique<VMiniGameDialogViewStack>(tweens))),
      layerTutorial(layer(*this, "layerTutorial")),
      layerModal(layer(*this, "layerModal")) {
    layerDialogs->setName("layerDialogs");
}

}
