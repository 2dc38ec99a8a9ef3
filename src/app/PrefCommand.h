#pragma once

namespace sprout {

class HeadlessDriver;

// The driver's `pref`: reads and sets the player's accessibility preferences, as the options
// menu stores and applies them.
void RegisterPrefCommand(HeadlessDriver& driver);

}  // namespace sprout
