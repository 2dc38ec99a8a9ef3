#include "presentation/ui_kit/UiStyle.h"

#include <map>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "platform/ui/RichText.h"

namespace sprout::UiStyle {
namespace {

std::optional<Json>& Document() {
    static std::optional<Json> doc;
    return doc;
}
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

bool Number(const Json& j, const char* key, float& out, std::string& why) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number() || j[key].get<float>() < 0.f) {
        why = std::string("\"") + key + "\" must be a number of 0 or more";
        return false;
    }
    out = j[key].get<float>();
    return true;
}

}  // namespace

bool ReadVec2(const Json& j, const char* key, glm::vec2& out, std::string& why) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        why = std::string("\"") + key + "\" must be [x, y]";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

bool ReadColour(const Json& j, const char* key, glm::vec4& out, std::string& why) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string() || !ParseColor(j[key].get<std::string>(), out)) {
        why = std::string("\"") + key + "\" must be a colour like \"#4a3b52\" or \"#4a3b5233\"";
        return false;
    }
    return true;
}

bool ReadShape(const Json& j, ShapeStyle& out, std::string& why) {
    ShapeStyle s = out;
    if (!Number(j, "corner_radius", s.corner_radius, why) || !Number(j, "outline_width", s.outline_width, why) ||
        !ReadColour(j, "outline_color", s.outline_color, why) || !ReadVec2(j, "shadow_offset", s.shadow_offset, why) ||
        !ReadColour(j, "shadow_color", s.shadow_color, why) || !ReadVec2(j, "text_padding", s.text_padding, why))
        return false;
    if (j.contains("hollow")) {
        if (!j["hollow"].is_boolean()) {
            why = "\"hollow\" must be true or false";
            return false;
        }
        s.hollow = j["hollow"].get<bool>();
    }
    out = s;
    return true;
}

ShapeStyle Shape(std::string_view name) {
    const std::string path = Paths::ContentDir() + "/ui/shape_styles.json";
    if (!Loaded()) {
        Loaded() = true;
        if (auto text = ReadWholeFile(path)) Document() = ParseJson(*text, path);
        if (!Document() || !Document()->is_object()) {
            Log::Errorf("{}: cannot read the shape styles; shapes are drawn plain", path);
            Document().reset();
        }
    }
    ShapeStyle s;
    if (!Document()) return s;
    auto it = Document()->find(std::string(name));
    if (it == Document()->end()) {
        Log::Errorf("{}: no shape style \"{}\"", path, name);
        return s;
    }
    std::string why;
    if (!ReadShape(*it, s, why)) Log::Errorf("{}: shape \"{}\": {}", path, name, why);
    return s;
}

Image* Apply(Image* image, std::string_view name, glm::vec4 fill) {
    if (!image) return image;
    image->shape = Shape(name);
    if (fill.a > 0.f) image->color = fill;
    return image;
}

void ClearCache() {
    Document().reset();
    Loaded() = false;
}

}  // namespace sprout::UiStyle
