#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/JsonReader.h"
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

    template <typename Field>
    static void ForEachField(Field&& field) {
        using D = ButtonUIDefinition;
        field("normal_holder_position", &D::normal_holder_position);
        field("pressed_holder_position", &D::pressed_holder_position);
        field("text_color_normal", &D::text_color_normal, FieldRule().Hex());
        field("text_color_disabled", &D::text_color_disabled, FieldRule().Hex());
        field("normal", &D::normal);
        field("pressed", &D::pressed);
        field("disabled", &D::disabled);
        field("base_color", &D::base_color, FieldRule().Hex());
        field("pressed_color", &D::pressed_color, FieldRule().Hex());
        field("disabled_color", &D::disabled_color, FieldRule().Hex());
        field("tint_button", &D::tint_button);
        field("", &D::shape);  // the shape's fields sit beside the style's own
        field("pressed_offset", &D::pressed_offset);
    }

    using Styles = std::map<std::string, ButtonUIDefinition, std::less<>>;
    static constexpr const char* kStylesFile = "ui/button_styles.json";  // below the content folder

    // A named style from content/ui/button_styles.json, the file read once and shared. Null (with
    // a log line naming the file and the problem) when the file is broken or the style missing.
    static std::shared_ptr<const ButtonUIDefinition> Load(std::string_view style_name);
    // Every style of the shipped file, or nullopt with every problem appended.
    static std::optional<Styles> LoadAll(std::vector<JsonProblem>& problems);
    // Reads the style `style_name` of a styles file's text (every style in it is checked); false
    // with `error` set ("source: key path: reason", a line each) when anything is wrong.
    static bool FromJsonText(std::string_view text, std::string_view style_name, std::string_view source,
                             ButtonUIDefinition& out, std::string& error);
    // Forget the loaded styles (tests, content reloads).
    static void ClearCache();
};

}  // namespace sprout
