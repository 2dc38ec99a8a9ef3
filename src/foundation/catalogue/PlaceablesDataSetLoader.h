#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "foundation/catalogue/PlaceablesDataSet.h"
#include "platform/services/Json.h"

namespace sprout {

// Reads a catalogue (content/catalogues/decorations.json or skins.json; format in
// docs/catalogues.md). Every problem is reported as "<source>: <where>: <reason>" in `error`
// and gives nullopt, so a broken catalogue stops the scene instead of showing a half shop.
class PlaceablesDataSetLoader {
  public:
    static std::optional<PlaceablesDataSet> FromJson(const Json& json, std::string_view source, std::string* error);
    static std::optional<PlaceablesDataSet> FromText(std::string_view text, std::string_view source,
                                                     std::string* error);
    // A file path; also logs the error.
    static std::optional<PlaceablesDataSet> LoadFile(const std::string& path, std::string* error = nullptr);
    // content/catalogues/decorations.json and skins.json.
    static std::optional<PlaceablesDataSet> LoadDecorations(std::string* error = nullptr);
    static std::optional<PlaceablesDataSet> LoadSkins(std::string* error = nullptr);
};

}  // namespace sprout
