#include "game/c.hpp"

namespace game {

std::shared_ptr<platform::BitmapData> C::backgroundBitmapData;

}  // namespace game
