#pragma once

namespace game {

// The sizes of the game's dialogs: every one but the continue offer is this wide; the tall ones
// this high, the medium ones (lives, friend beaten) that high.
constexpr unsigned kDefaultDialogW = 600, kDefaultDialogH = 800, kDefaultDialogMediumH = 700;

}
