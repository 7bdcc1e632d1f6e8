#include "game/model/level/level_element.hpp"

#include "game/model/level/detail/json_read.hpp"

namespace game {

LevelElement LevelElement::fromJSON(const lib::Json& entry) {
    LevelElement e;
    e.className = detail::textAt(entry, "c");
    e.type = detail::textAt(entry, "t");
    e.lane = detail::numberAt(entry, "l");
    e.distance = detail::numberAt(entry, "d");
    e.y = detail::numberAt(entry, "y");
    return e;
}

}  // namespace game
