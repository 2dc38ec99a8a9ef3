#pragma once
#include <string>

namespace sprout {

// The localisation table's text for `id` (used exactly), or `default_text` when the table has
// none, an empty one or "<err-localization>". Every player-facing text goes through here.
std::string Translate(const std::string& id, const std::string& default_text);

}  // namespace sprout
