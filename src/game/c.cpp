#include "game/c.hpp"

namespace game {

std::shared_ptr<platform::Bitmap> C::backgroundBitmapData;

}  // namespace game
