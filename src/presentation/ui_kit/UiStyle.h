#pragma once
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/JsonReader.h"
#include "platform/ui/Image.h"

namespace sprout {

// The look of the game's panels, cards, badges, tabs and meter tracks: named shape styles in
// content/ui/shape_styles.json (rounded corners, the plum outline, a soft shadow). Button
// styles (content/ui/button_styles.json) carry the same fields for their own shape. Screens
// ask for a style by name here instead of drawing flat rectangles of their own.
namespace UiStyle {

// Names in content/ui/shape_styles.json.
inline constexpr const char* kPanel = "panel";  // window panels: opaque, outlined, shadowed
inline constexpr const char* kCard = "card";    // cards inside panels and screens
inline constexpr const char* kBadge = "badge";  // small counters and tags (coins, price, age)
inline constexpr const char* kTab = "tab";      // shop tabs
inline constexpr const char* kTrack = "track";  // meter and progress tracks
inline constexpr const char* kFill = "fill";    // meter and progress fills
inline constexpr const char* kRing = "ring";    // the highlight around an active item

// The palette of the art direction.
inline constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
inline constexpr glm::vec4 kCream{0xff / 255.f, 0xf4 / 255.f, 0xe6 / 255.f, 1.f};
inline constexpr glm::vec4 kMint{0x7c / 255.f, 0xc6 / 255.f, 0xa8 / 255.f, 1.f};
inline constexpr glm::vec4 kSun{0xf4 / 255.f, 0xc5 / 255.f, 0x42 / 255.f, 1.f};
inline constexpr glm::vec4 kCoral{0xe8 / 255.f, 0x6a / 255.f, 0x6a / 255.f, 1.f};
inline constexpr glm::vec4 kSky{0x6f / 255.f, 0xa8 / 255.f, 0xdc / 255.f, 1.f};
inline constexpr glm::vec4 kLilac{0xc5 / 255.f, 0x8f / 255.f, 0xd6 / 255.f, 1.f};
inline constexpr glm::vec4 kPanelWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kTrackBack{0xed / 255.f, 0xe8 / 255.f, 0xf0 / 255.f, 1.f};  // an empty track
// Behind an open window: the screen dimmed, never hidden.
inline constexpr glm::vec4 kBackdrop{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 0.55f};

inline constexpr const char* kShapeFile = "ui/shape_styles.json";  // below the content folder

// Every named shape of the shape style file, or nullopt with every problem appended.
std::optional<std::map<std::string, ShapeStyle, std::less<>>> LoadShapes(std::vector<JsonProblem>& problems);
// A named shape; a missing or broken file (logged once) or an unknown name (logged) gives a
// plain shape.
ShapeStyle Shape(std::string_view name);
// Gives `image` the named shape and, when `fill` has alpha, that colour. Returns `image`.
Image* Apply(Image* image, std::string_view name, glm::vec4 fill = glm::vec4(0.f));
void ClearCache();

}  // namespace UiStyle
}  // namespace sprout
