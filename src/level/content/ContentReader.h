#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Identifiers.h"
#include "level/content/ContentError.h"
#include "platform/services/Json.h"

namespace sprout {

// Reads fields of one authored JSON file and records every problem with the file's name and
// the key path, so a loader can go on and report them all.
class ContentReader {
  public:
    ContentReader(std::string file, ContentErrors& errors, std::string art_dir = {})
        : file_(std::move(file)), errors_(errors), art_dir_(std::move(art_dir)) {}

    const std::string& file() const { return file_; }
    void Error(const std::string& where, std::string message);
    size_t ErrorCount() const { return errors_.size(); }

    // Parses `text`; a syntax error is recorded with its line and column.
    std::optional<Json> Parse(std::string_view text);

    static std::string Key(const std::string& path, std::string_view key);
    static std::string Index(const std::string& path, size_t i);

    bool ExpectObject(const Json& j, const std::string& where);
    // Reports every key of `obj` that is not in `allowed` (usually a typo).
    void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<std::string_view> allowed);

    // Each reads obj[key] into `out` when present and well-typed. A missing required field, or
    // a present field of the wrong type, is an error; false then and `out` is left alone.
    bool ReadInt(const Json& obj, std::string_view key, const std::string& where, int32_t& out, bool required);
    bool ReadFloat(const Json& obj, std::string_view key, const std::string& where, float& out, bool required);
    bool ReadDouble(const Json& obj, std::string_view key, const std::string& where, double& out, bool required);
    bool ReadBool(const Json& obj, std::string_view key, const std::string& where, bool& out, bool required);
    bool ReadString(const Json& obj, std::string_view key, const std::string& where, std::string& out, bool required);
    // [x, y] or [x, y, z]; a missing z is 0.
    bool ReadVec3(const Json& obj, std::string_view key, const std::string& where, glm::vec3& out, bool required);
    // A relative path under content/art: no "..", no leading "/" or "\".
    bool ReadArtPath(const Json& obj, std::string_view key, const std::string& where, std::string& out);

    // An enumeration member by its exact name (or by its number).
    template <GameEnum E>
    bool ReadEnum(const Json& obj, std::string_view key, const std::string& where, E& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(Key(where, key), "missing field (" + std::string(TypeName<E>()) + ")");
            return false;
        }
        std::optional<E> v;
        if (it->is_string())
            v = TryParse<E>(it->template get<std::string>());
        else if (it->is_number_integer())
            v = FromNumber<E>(it->template get<int64_t>());
        if (!v) {
            Error(Key(where, key), "unknown " + std::string(TypeName<E>()) + " value " + it->dump() +
                                       "; expected one of " + NamesOf<E>());
            return false;
        }
        out = *v;
        return true;
    }

    template <GameEnum E>
    static std::string NamesOf() {
        std::string s;
        for (const auto& m : Members<E>()) s += (s.empty() ? "" : ", ") + std::string(m.name);
        return s;
    }

  private:
    std::string file_;
    ContentErrors& errors_;
    std::string art_dir_;  // checked for the files art paths name; empty: not checked
};

}  // namespace sprout
