#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/view/ui_assets.hpp"
#include "lib/utils/json.hpp"

namespace platform {
class Texture;
}
namespace lib {
class Image;
}

namespace game {

class Theme;

// What the World Cup and shop views read of the game's look, all through the registry's
// theme (G.theme): the theme itself, pictures of the game's atlases (a missing one is the
// theme's placeholder), and language texts and formatted numbers of the theme's language.
namespace look {

Theme& theme();
std::shared_ptr<const platform::Texture> picture(std::string_view name, std::string_view atlas = ui_assets::kAtlasMain);
std::unique_ptr<lib::Image> image(std::string_view name, std::string_view atlas = ui_assets::kAtlasMain);
// The key's text with `params` filled; the key itself without a language.
std::string text(std::string_view key, const lib::Json& params = nullptr);
// "1,234" (the language's number format).
std::string number(double value);

}
}
