#pragma once
#include <glm/glm.hpp>
#include <string_view>

namespace sprout {

// "#rrggbb" or "#rrggbbaa" (either case) as a colour from 0 to 1; a missing alpha is 1. False
// (and `out` untouched) for anything else.
bool ParseHexColour(std::string_view text, glm::vec4& out);

}  // namespace sprout
