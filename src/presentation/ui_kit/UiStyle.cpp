/*
 * Looks up named shape styles in a JSON file and puts them on images. Shape reads the file on its
 * first call and keeps the outcome for later ones; a broken file or an unknown name yields a
 * default ShapeStyle, so callers need no error path.
 */
#include "presentation/ui_kit/UiStyle.h"

#include <map>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Paths.h"

namespace sprout::UiStyle {
namespace {

using Shapes = std::map<std::string, ShapeStyle, std::less<>>;

std::optional<Shapes>& Document() {
    static std::optional<Shapes> doc;
    return doc;
}
// Kept apart from the document, whose empty state can also mean a failed read; together they stop
// a broken file from being read and logged on each call.
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

}  // namespace

std::optional<Shapes> LoadShapes(std::vector<JsonProblem>& problems) {
    return LoadRecordFile<Shapes>(Paths::ContentDir() + "/" + kShapeFile, problems);
}

ShapeStyle Shape(std::string_view name) {
    if (!Loaded()) {
        Loaded() = true;
        std::vector<JsonProblem> problems;
        Document() = LoadShapes(problems);
        if (!Document())
            Log::Errorf("{}\nthe shape styles cannot be used; shapes are drawn plain", JoinProblems(problems));
    }
    if (!Document()) return ShapeStyle{};
    auto it = Document()->find(name);
    if (it == Document()->end()) {
        Log::Errorf("{}/{}: no shape style \"{}\"", Paths::ContentDir(), kShapeFile, name);
        return ShapeStyle{};
    }
    return it->second;
}

Image* Apply(Image* image, std::string_view name, glm::vec4 fill) {
    if (!image) return image;
    image->shape = Shape(name);
    // A fill with zero alpha keeps the image's present colour.
    if (fill.a > 0.f) image->color = fill;
    return image;
}

void ClearCache() {
    Document().reset();
    Loaded() = false;
}

}  // namespace sprout::UiStyle
