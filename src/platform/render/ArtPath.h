#pragma once
#include <string>
#include <string_view>

namespace sprout {

// Art is named by its path below content/art ("ui/coin.svg"). Absolute paths and ".."
// steps are refused (empty result), so a name from data never reads outside the art folder.
std::string ResolveArtPath(std::string_view art_path);
bool IsSvgPath(std::string_view art_path);

}  // namespace sprout
