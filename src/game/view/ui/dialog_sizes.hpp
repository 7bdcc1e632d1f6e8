#pragma once

namespace game {

// The sizes the screen flow gives its dialogs: every dialog is kDefaultDialogW wide; the match
// dialogs are kDefaultDialogH high, the lives dialog kDefaultDialogMediumH.
constexpr unsigned kDefaultDialogW = 600, kDefaultDialogH = 800, kDefaultDialogMediumH = 700;

}  // namespace game
