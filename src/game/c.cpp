/*
 * Holds two shared bitmaps, both null until something assigns them.
 */
#include "game/c.hpp"

namespace game {

std::shared_ptr<platform::Bitmap> C::backgroundBitmapData;
std::shared_ptr<platform::Bitmap> C::loadingBitmapData;

}  // namespace game
