// Whether opening the settings store met the player's data lost: its file deleted or emptied beside its log, or
// damaged, kept aside, and a fresh store made in its place (each said once in the log). What the player is told
// of it is the game's.
#pragma once

namespace engine::PrefsLoss {

// True once after such an open (any thread); the engine's reset forgets it.
bool Take();

}  // namespace engine::PrefsLoss
