/*
 * Turns one pattern entry into a LevelElement through the lenient readers, so a malformed field
 * never rejects the entry.
 */
#include "game/model/level/level_element.hpp"

#include "game/model/lenient_json.hpp"

namespace game {

LevelElement LevelElement::fromJSON(const lib::Json& entry) {
    LevelElement e;
    e.className = lenient::textAt(entry, "c");
    e.type = lenient::textAt(entry, "t");
    e.lane = lenient::numberAt(entry, "l");
    e.distance = lenient::numberAt(entry, "d");
    e.y = lenient::numberAt(entry, "y");
    return e;
}

}
