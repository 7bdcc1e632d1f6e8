#pragma once

namespace platform {
class DisplayObject;
}

namespace lib {

struct DisplayUtils {
    // The object and every ancestor are on the stage and shown with a visible area (visible,
    // alpha above 0, neither scale 0).
    static bool hasVisibility(const platform::DisplayObject* o);
};

}
