#pragma once
#include "game/model/level/detail/json_read.hpp"
#include "lib/utils/json.hpp"

// The premium prices and quantities of the configuration's `items`, read by the dialog that shows
// a price and by the screen flow that charges it, so the two always agree; the shipped value
// when the configuration has none.
namespace game::premium_items {

// Premium currency for one continue after a fall.
inline double continueRun(const lib::Json& config) { return detail::configNumber(config, {"items", "continueRun"}, 1); }
// Premium currency for a full refill of lives.
inline double lives(const lib::Json& config) { return detail::configNumber(config, {"items", "lives"}, 3); }
// What one watched video is worth, as the server hears it.
inline double video(const lib::Json& config) { return detail::configNumber(config, {"items", "video"}, 1); }

}  // namespace game::premium_items
