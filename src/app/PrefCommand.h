#pragma once
#include <string>
#include <vector>

namespace sprout {

class HeadlessDriver;

// The driver's `pref`: reads and sets the player's accessibility preferences, as the options
// menu stores and applies them.
void RegisterPrefCommand(HeadlessDriver& driver);
// The preferences as they stand, as `pref` lines that set them so (a recording's start).
std::vector<std::string> PrefCommandLines();

}  // namespace sprout
