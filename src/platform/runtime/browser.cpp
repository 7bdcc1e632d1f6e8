/*
 * Checks an address by its scheme and bytes before SDL passes it to the desktop.
 */
#include "platform/runtime/browser.hpp"

#include <SDL.h>

#include <algorithm>

namespace platform {

bool isBrowsableUrl(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes would be negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
    return web && clean && url.size() > 8;
}

bool openInBrowser(const std::string& url) {
    if (!isBrowsableUrl(url)) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

}
