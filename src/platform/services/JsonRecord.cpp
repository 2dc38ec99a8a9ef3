/*
 * Converts single JSON values into typed fields, holds them to a FieldRule and reports what does
 * not fit through the JsonReader passed in. The type of `out` picks the ReadLeaf overload; the
 * numeric and vector ones build and check a local value first, so a refused value leaves the field
 * as it was. ParseFile supplies the document these checks run on, while the key and list checks
 * look at whole containers rather than single values.
 */
#include "platform/services/JsonRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "platform/services/FileIO.h"
#include "platform/services/HexColour.h"

namespace sprout {

namespace json_record {
namespace {

// A number of the rule's bounds, or the report.
bool Bounded(JsonReader& r, const Json& v, const std::string& where, double value, std::string_view kind,
             const FieldRule& rule) {
    // An int32_t and a float both convert to double exactly, so the bounds are tested on the very
    // value that would be stored.
    if (rule.InBounds(value)) return true;
    r.WrongKind(where, v, std::string(kind) + rule.BoundsText());
    return false;
}

template <typename Vec>
bool Numbers(JsonReader& r, const Json& v, const std::string& where, Vec& out, size_t fewest, std::string_view kind) {
    // Starting from `out` keeps the components a short array does not give: with `fewest` 2, [5,
    // 7] read over (1, 2, 3) makes (5, 7, 3).
    Vec value = out;
    // The upper limit on the size also keeps the index into `value` within the vector.
    bool ok = v.is_array() && v.size() >= fewest && v.size() <= static_cast<size_t>(Vec::length());
    for (size_t i = 0; ok && i < v.size(); ++i) {
        auto f = JsonReader::AsFloat(v[i]);
        ok = f.has_value();
        if (ok) value[static_cast<int>(i)] = *f;
    }
    if (!ok) {
        r.WrongKind(where, v, kind);
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, bool& out, const FieldRule&) {
    return r.GetBool(v, where, out);
}

bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, int32_t& out, const FieldRule& rule) {
    auto n = JsonReader::AsInt(v);
    if (!n) {
        r.WrongKind(where, v, "a whole number" + rule.BoundsText());
        return false;
    }
    if (!Bounded(r, v, where, *n, "a whole number", rule)) return false;
    out = *n;
    return true;
}

bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, float& out, const FieldRule& rule) {
    auto f = JsonReader::AsFloat(v);
    if (!f) {
        r.WrongKind(where, v, "a number" + rule.BoundsText());
        return false;
    }
    if (!Bounded(r, v, where, *f, "a number", rule)) return false;
    out = *f;
    return true;
}

bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, std::string& out, const FieldRule& rule) {
    // The type is tested first because get_ref throws on a value that is not a string.
    if (!v.is_string() || (rule.non_empty && v.get_ref<const std::string&>().empty())) {
        r.WrongKind(where, v, rule.non_empty ? "a text that is not empty" : "a text");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, glm::vec2& out, const FieldRule&) {
    return Numbers(r, v, where, out, 2, "[x, y]");
}

bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, glm::vec3& out, const FieldRule&) {
    glm::vec3 value = out;
    if (!Numbers(r, v, where, value, 2, "[x, y] or [x, y, z]")) return false;
    // Numbers leaves the old z in place when only two values are given, so it is cleared here: [5,
    // 7] becomes (5, 7, 0).
    if (v.size() == 2) value.z = 0.f;
    out = value;
    return true;
}

bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, glm::vec4& out, const FieldRule& rule) {
    if (rule.hex) {
        glm::vec4 value;
        if (!v.is_string() || !ParseHexColour(v.get_ref<const std::string&>(), value)) {
            r.WrongKind(where, v, "a colour like \"#4a3b52\" or \"#4a3b5233\"");
            return false;
        }
        out = value;
        return true;
    }
    // Starts at 1 so that an array of three leaves alpha opaque, whatever `out` held before.
    glm::vec4 value(1.f);
    bool ok = v.is_array() && v.size() >= 3 && v.size() <= 4;
    for (size_t i = 0; ok && i < v.size(); ++i) {
        auto f = JsonReader::AsFloat(v[i]);
        ok = f && *f >= 0.f && *f <= 1.f;
        if (ok) value[static_cast<int>(i)] = *f;
    }
    if (!ok) {
        r.WrongKind(where, v, "[r, g, b] or [r, g, b, a] with values 0 to 1");
        return false;
    }
    out = value;
    return true;
}

void ReportUnknownKeys(JsonReader& r, const Json& obj, const std::string& where,
                       const std::vector<std::string>& known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        // A key that starts with an underscore, such as "_note", is passed over without a report.
        if ((!key.empty() && key[0] == '_') || std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string list;
        for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
        r.Error(JsonReader::Key(where, key), "unknown field; the fields here are " + list);
    }
}

bool CheckListSize(JsonReader& r, const Json& v, const std::string& where, const FieldRule& rule) {
    // A JSON null counts as empty here, while a number or a text does not, so passing this does
    // not prove that `v` is an array.
    if (!rule.non_empty || !v.empty()) return true;
    r.Error(where, "must not be empty");
    return false;
}

std::shared_ptr<const Json> ParseFile(JsonReader& r, const std::string& path) {
    std::string why;
    auto text = ReadWholeFile(path, &why);
    if (!text) {
        // The place is left empty because the problem concerns the whole file, not a key in it.
        r.Error("", "cannot be read: " + why);
        return nullptr;
    }
    return r.ParseShared(*text);
}

}  // namespace json_record

std::string JoinProblems(const std::vector<JsonProblem>& problems) {
    std::string out;
    // The line break goes before each later entry, so the text does not end in one.
    for (const auto& p : problems) out += (out.empty() ? "" : "\n") + p.ToString();
    return out;
}

}  // namespace sprout
