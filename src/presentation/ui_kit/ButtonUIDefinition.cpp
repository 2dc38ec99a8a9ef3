/*
 * Loads named button styles from one JSON file. Load looks in a cache by style name, and on a miss
 * reads the file and passes its text to FromJsonText, which finds the style and fills a definition
 * through ReadStyle. The small readers report only what is wrong with a value; FromJsonText adds
 * the source and style name. Keys are optional, so a style needs to list only what differs from
 * the defaults.
 */
#include "presentation/ui_kit/ButtonUIDefinition.h"

#include <map>

#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"
#include "platform/ui/RichText.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {
namespace {

// The transparent comparator lets Load search with a string_view without building a string first.
// Being a local static, the map is created on first use.
std::map<std::string, std::shared_ptr<const ButtonUIDefinition>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const ButtonUIDefinition>, std::less<>> cache;
    return cache;
}

using UiStyle::ReadVec2;
constexpr auto ReadColor = UiStyle::ReadColour;

// A missing key counts as success and leaves out as it was; only a value of the wrong type fails.
bool ReadString(const Json& j, const char* key, std::string& out, std::string& why) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        why = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

// Stops at the first bad value, with the fields before it already written, so d may be half filled
// on failure and must be a scratch object.
bool ReadStyle(const Json& j, ButtonUIDefinition& d, std::string& why) {
    if (!j.is_object()) {
        why = "a style must be an object";
        return false;
    }
    if (!ReadVec2(j, "normal_holder_position", d.normal_holder_position, why)) return false;
    if (!ReadVec2(j, "pressed_holder_position", d.pressed_holder_position, why)) return false;
    if (!ReadColor(j, "text_color_normal", d.text_color_normal, why)) return false;
    if (!ReadColor(j, "text_color_disabled", d.text_color_disabled, why)) return false;
    if (!ReadString(j, "normal", d.normal, why)) return false;
    if (!ReadString(j, "pressed", d.pressed, why)) return false;
    if (!ReadString(j, "disabled", d.disabled, why)) return false;
    if (!ReadColor(j, "base_color", d.base_color, why)) return false;
    if (!ReadColor(j, "pressed_color", d.pressed_color, why)) return false;
    if (!ReadColor(j, "disabled_color", d.disabled_color, why)) return false;
    if (j.contains("tint_button")) {
        if (!j["tint_button"].is_boolean()) {
            why = "\"tint_button\" must be true or false";
            return false;
        }
        d.tint_button = j["tint_button"].get<bool>();
    }
    if (!UiStyle::ReadShape(j, d.shape, why)) return false;
    if (!ReadVec2(j, "pressed_offset", d.pressed_offset, why)) return false;
    return true;
}

}  // namespace

bool ButtonUIDefinition::FromJsonText(std::string_view text, std::string_view style_name, std::string_view source,
                                      ButtonUIDefinition& out, std::string& error) {
    auto doc = ParseJsonShared(text, source);
    if (!doc) {
        error = std::string(source) + ": not valid JSON";
        return false;
    }
    if (!doc->is_object()) {
        error = std::string(source) + ": the styles file must be an object of named styles";
        return false;
    }
    auto it = doc->find(std::string(style_name));
    if (it == doc->end()) {
        error = std::string(source) + ": no button style \"" + std::string(style_name) + "\"";
        return false;
    }
    // Read into a local and moved out only on success, so the caller's definition is unchanged
    // after any failure.
    ButtonUIDefinition d;
    std::string why;
    if (!ReadStyle(*it, d, why)) {
        // A number given for "normal" in style "big" ends as: source: style "big": "normal" must
        // be a text.
        error = std::string(source) + ": style \"" + std::string(style_name) + "\": " + why;
        return false;
    }
    out = std::move(d);
    return true;
}

// Returns null after logging when the file or the style cannot be read. Failures are not cached,
// so a later call tries the file again; each style not yet cached also reads and parses the whole
// file once more.
std::shared_ptr<const ButtonUIDefinition> ButtonUIDefinition::Load(std::string_view style_name) {
    auto& cache = Cache();
    if (auto it = cache.find(style_name); it != cache.end()) return it->second;
    const std::string path = Paths::ContentDir() + "/ui/button_styles.json";
    auto text = ReadWholeFile(path);
    if (!text) {
        Log::Errorf("{}: cannot read the button styles", path);
        return nullptr;
    }
    ButtonUIDefinition d;
    std::string error;
    if (!FromJsonText(*text, style_name, path, d, error)) {
        Log::Error(error);
        return nullptr;
    }
    // Shared and const: every user of a style gets the same object, and none can change it for the
    // others.
    auto shared = std::make_shared<const ButtonUIDefinition>(std::move(d));
    cache.emplace(std::string(style_name), shared);
    return shared;
}

// Definitions already handed out stay alive through their shared pointers and keep the old values;
// only later Load calls read the file again.
void ButtonUIDefinition::ClearCache() { Cache().clear(); }

}  // namespace sprout
