#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Image.h"

namespace sprout {

// A button style shared by many buttons; buttons only read it. Sprites are art paths below
// content/art; empty means a plain rectangle in the tint colour.
struct ButtonUIDefinition {
    glm::vec2 normal_holder_position{0.f, 0.f};
    glm::vec2 pressed_holder_position{0.f, 0.f};
    glm::vec4 text_color_normal{1.f, 1.f, 1.f, 1.f};
    glm::vec4 text_color_disabled{1.f, 1.f, 1.f, 0.5f};
    std::string normal;
    std::string pressed;
    std::string disabled;
    glm::vec4 base_color{0.f, 0.f, 0.f, 0.f};
    glm::vec4 pressed_color{0.f, 0.f, 0.f, 0.f};
    glm::vec4 disabled_color{0.f, 0.f, 0.f, 0.f};
    bool tint_button = false;
    // The background's shape (rounded corners, outline, shadow) and how far its face sinks
    // onto the shadow in the pressed and the disabled style (canvas units, +y down).
    ShapeStyle shape;
    glm::vec2 pressed_offset{0.f, 0.f};

    // A named style from content/ui/button_styles.json, read once and shared. Null (with a log
    // line naming the file and the problem) when the file or the style is missing or broken.
    static std::shared_ptr<const ButtonUIDefinition> Load(std::string_view style_name);
    // Reads one style object; false with `error` set (naming `source`) when a field is malformed.
    static bool FromJsonText(std::string_view text, std::string_view style_name, std::string_view source,
                             ButtonUIDefinition& out, std::string& error);
    // Forget the loaded styles (tests, content reloads).
    static void ClearCache();
};

}  // namespace sprout
