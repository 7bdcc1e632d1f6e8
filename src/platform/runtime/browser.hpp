#pragma once
#include <string>

namespace platform {

// Whether an address may leave the game for the system's browser: http and https only, no
// control characters (nothing else can be handed to the desktop's opener as a command).
bool isBrowsableUrl(const std::string& url);

// Hands an http or https address to the system's browser; false (nothing opened) for any
// other address or when the system has no opener.
bool openInBrowser(const std::string& url);

}
