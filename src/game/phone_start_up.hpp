#pragma once
#include "lib/multiplatform/phone_hub.hpp"

namespace lib {
class MiniGame;
}

namespace game {

// The phone's start-up around a game object that the app entry built with its boot handler:
// refuses one without it, gives it the phone's hub (lib::makePhoneHub, filled from the phone's
// libraries and keys in their order) and presets the game server's REST address; the entry
// then runs the boot on its asset chain. A reboot runs it again with a new game object.
void phoneStartUp(lib::MiniGame& game, const lib::PhoneLibraries& libraries, const lib::PhoneKeys& keys,
                  const lib::MarketingKeys& marketing);

}
