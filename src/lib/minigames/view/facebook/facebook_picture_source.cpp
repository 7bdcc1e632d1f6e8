/*
 * Turns an optional name into display text, with an absent name becoming an empty string.
 */
#include "lib/minigames/view/facebook/facebook_picture_source.hpp"

#include "lib/utils/string_utils.hpp"

namespace lib {

std::string shownName(const std::optional<std::string>& name) {
    if (!name) return {};
    return StringUtils::truncate(*name, kMaxShownNameLength);
}

}
