/*
 * Checks the stage once, then climbs the parents and stops at the first without a visible area;
 * null gives false.
 */
#include "lib/widgets/display_utils.hpp"

#include "platform/display/display_object_container.hpp"

namespace lib {

bool DisplayUtils::hasVisibility(const platform::DisplayObject* o) {
    if (!o || !o->isOnStage()) return false;
    for (; o; o = o->parent()) {
        if (!o->hasVisibleArea()) return false;
    }
    return true;
}

}
