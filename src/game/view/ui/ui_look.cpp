/*
 * Gives the views short calls for theme pictures, texts and numbers, each of which looks up the
 * global theme when called.
 */
#include "game/view/ui/ui_look.hpp"

#include "game/g.hpp"
#include "game/view/theme.hpp"
#include "lib/localization/lang.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/widgets/display/image.hpp"

namespace game::look {

// G::theme must be set before any call here, since it is dereferenced without a check.
Theme& theme() { return *G::theme; }

std::shared_ptr<const platform::Texture> picture(std::string_view name, std::string_view atlas) {
    return theme().picture(name, atlas);
}

std::unique_ptr<lib::Image> image(std::string_view name, std::string_view atlas) {
    return std::make_unique<lib::Image>(picture(name, atlas));
}

std::string text(std::string_view key, const lib::Json& params) {
    // Without a language the key itself is returned, so the params are not filled in.
    const lib::Lang* lang = theme().context().lang;
    return lang ? lang->t(std::string(key), params) : std::string(key);
}

std::string number(double value) {
    const lib::Lang* lang = theme().context().lang;
    return lang ? lang->number(value) : lib::numberToString(value);
}

}
