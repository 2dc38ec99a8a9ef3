/*
 * Turns parsed JSON into typed values and sends what goes wrong through one reporting point. The
 * Read functions look a key up with Find, which reports a missing required field, then convert the
 * value and report a wrong kind or range. Reports end in Error, which counts them and hands them
 * to the sink or the log. The checks run before the output is written, so a false result leaves
 * the caller's default in place.
 */
#include "platform/services/JsonReader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/engine/Log.h"

namespace sprout {

std::string JsonProblem::ToString() const {
    std::string s = file;
    if (!where.empty()) s += (s.empty() ? "" : ": ") + where;
    if (!s.empty()) s += ": ";
    return s + message;
}

// Counts the problem whether or not a sink is set, so ErrorCount and Rejected do not depend on
// where reports go.
void JsonReader::Error(const std::string& where, std::string message) {
    ++errors_;
    JsonProblem problem{file_, where, std::move(message)};
    if (sink_)
        sink_(std::move(problem));
    else
        Log::Error(problem.ToString());
}

std::optional<Json> JsonReader::Parse(std::string_view text) {
    JsonSyntaxError error;
    auto json = ParseJson(text, file_, &error);
    if (!json) ReportSyntax(error);
    return json;
}

std::shared_ptr<const Json> JsonReader::ParseShared(std::string_view text) {
    JsonSyntaxError error;
    auto json = ParseJsonShared(text, file_, &error);
    if (!json) ReportSyntax(error);
    return json;
}

void JsonReader::ReportSyntax(const JsonSyntaxError& error) {
    const std::string where =
        error.position ? fmt::format("line {}, column {}", error.position->line, error.position->column) : "";
    Error(where, "not valid JSON: " + error.reason);
}

// Key("sections[2]", "question") gives "sections[2].question"; with an empty path the key stands
// alone, without a leading dot.
std::string JsonReader::Key(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonReader::Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

std::string JsonReader::Describe(const Json& v) {
    std::string text = v.dump();
    // 37 bytes and the three dots make the 40. The cut counts bytes, so it can fall inside a
    // multi-byte character.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return fmt::format("{} {}", v.type_name(), text);
}

void JsonReader::WrongKind(const std::string& where, const Json& v, std::string_view kind,
                           std::string_view consequence) {
    // A consequence given by the caller wins; the policy's own wording fills in only when there is
    // none.
    if (consequence.empty() && policy_ == JsonFailure::KeepDefault) consequence = "keeping the default";
    Error(where,
          fmt::format("expected {}, found {}{}{}", kind, Describe(v), consequence.empty() ? "" : "; ", consequence));
}

void JsonReader::Missing(const std::string& where, std::string_view kind) {
    Error(where, fmt::format("missing field ({}){}", kind,
                             policy_ == JsonFailure::KeepDefault ? "; keeping the default" : ""));
}

bool JsonReader::ExpectObject(const Json& j, const std::string& where) {
    if (j.is_object()) return true;
    WrongKind(where.empty() ? "top level" : where, j, "an object");
    return false;
}

// Reports each unknown key separately and returns nothing, so the caller goes on reading the known
// fields.
void JsonReader::CheckKeys(const Json& obj, const std::string& where, std::initializer_list<std::string_view> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || a == it.key();
        if (!known) {
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            Error(Key(where, it.key()), "unknown field; the fields here are " + list);
        }
    }
}

// The pointer leads into `obj` and is good only while `obj` lives unchanged. A key whose value is
// JSON null counts as present, so it is reported later as a wrong kind and not as missing. An
// absent optional field gives nullptr without a report.
const Json* JsonReader::Find(const Json& obj, std::string_view key, const std::string& where, bool required,
                             std::string_view kind) {
    auto it = obj.find(key);
    if (it != obj.end()) return &*it;
    if (required) Missing(Key(where, key), kind);
    return nullptr;
}

std::optional<int32_t> JsonReader::AsInt(const Json& v) {
    // Unsigned has to come first: the library's is_number_integer is also true for unsigned
    // values, and reading a huge one as int64_t could wrap it into range. Here 3000000000 is above
    // 2147483647 and gives nullopt.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) {
        // 3.0 is still three; 2.5 or 1e20 is not a 32-bit whole number.
        double d = v.get<double>();
        // The range is tested before the cast, because converting an out-of-range double to
        // int32_t is undefined behaviour. Both limits are exactly representable as doubles, so the
        // comparisons are exact.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(d);
    }
    return std::nullopt;
}

std::optional<float> JsonReader::AsFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // Tested as a double before narrowing: 1e39 is finite as a double but beyond the largest
    // float, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

bool JsonReader::GetInt(const Json& v, const std::string& where, int32_t& out) {
    auto n = AsInt(v);
    if (!n) {
        WrongKind(where, v, "a whole number");
        return false;
    }
    out = *n;
    return true;
}

bool JsonReader::GetFloat(const Json& v, const std::string& where, float& out) {
    auto f = AsFloat(v);
    if (!f) {
        WrongKind(where, v, "a number");
        return false;
    }
    out = *f;
    return true;
}

bool JsonReader::GetBool(const Json& v, const std::string& where, bool& out) {
    if (!v.is_boolean()) {
        WrongKind(where, v, "true or false");
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool JsonReader::GetString(const Json& v, const std::string& where, std::string& out) {
    if (!v.is_string()) {
        WrongKind(where, v, "a text");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool JsonReader::ReadInt(const Json& obj, std::string_view key, const std::string& where, int32_t& out, bool required) {
    const Json* v = Find(obj, key, where, required, "a whole number");
    return v && GetInt(*v, Key(where, key), out);
}

// Calls AsInt and not GetInt, so that a wrong type and a number out of range give the same report,
// naming the range. With 1 to 10, the value 12 reads "expected a whole number from 1 to 10, found
// number 12".
bool JsonReader::ReadInt(const Json& obj, std::string_view key, const std::string& where, int32_t& out, bool required,
                         int32_t min, int32_t max) {
    const std::string kind = fmt::format("a whole number from {} to {}", min, max);
    const Json* v = Find(obj, key, where, required, kind);
    if (!v) return false;
    auto n = AsInt(*v);
    if (!n || *n < min || *n > max) {
        WrongKind(Key(where, key), *v, kind);
        return false;
    }
    out = *n;
    return true;
}

bool JsonReader::ReadDouble(const Json& obj, std::string_view key, const std::string& where, double& out,
                            bool required) {
    const Json* v = Find(obj, key, where, required, "a number");
    if (!v) return false;
    // Has no float limit, so 1e300 is accepted here although ReadFloat refuses it.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        WrongKind(Key(where, key), *v, "a number");
        return false;
    }
    out = v->get<double>();
    return true;
}

bool JsonReader::ReadFloat(const Json& obj, std::string_view key, const std::string& where, float& out, bool required) {
    const Json* v = Find(obj, key, where, required, "a number");
    return v && GetFloat(*v, Key(where, key), out);
}

bool JsonReader::ReadBool(const Json& obj, std::string_view key, const std::string& where, bool& out, bool required) {
    const Json* v = Find(obj, key, where, required, "true or false");
    return v && GetBool(*v, Key(where, key), out);
}

bool JsonReader::ReadString(const Json& obj, std::string_view key, const std::string& where, std::string& out,
                            bool required) {
    const Json* v = Find(obj, key, where, required, "a text");
    return v && GetString(*v, Key(where, key), out);
}

namespace {

// A list of 2 or 3 numbers, or 3 or 4, into `out` from its first component.
template <typename Vec>
bool Components(const Json& v, size_t fewest, size_t most, double lo, double hi, Vec& out) {
    // The size limits also keep the index below within `out`, so `most` must not exceed the number
    // of components of Vec.
    if (!v.is_array() || v.size() < fewest || v.size() > most) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        auto f = JsonReader::AsFloat(v[i]);
        if (!f || *f < lo || *f > hi) return false;
        // Components are stored as they pass, so a bad later element leaves `out` half written.
        // Callers therefore pass a temporary and copy it on success.
        out[static_cast<int>(i)] = *f;
    }
    return true;
}

}  // namespace

bool JsonReader::ReadVec3(const Json& obj, std::string_view key, const std::string& where, glm::vec3& out,
                          bool required) {
    constexpr const char* kind = "[x, y] or [x, y, z]";
    const Json* v = Find(obj, key, where, required, kind);
    if (!v) return false;
    // Components missing from the list keep this start value: [4, 5] becomes (4, 5, 0).
    glm::vec3 value(0.f);
    const float big = std::numeric_limits<float>::max();
    // The full float range adds no limit beyond what AsFloat already demands.
    if (!Components(*v, 2, 3, -big, big, value)) {
        WrongKind(Key(where, key), *v, kind);
        return false;
    }
    out = value;
    return true;
}

bool JsonReader::ReadColor(const Json& obj, std::string_view key, const std::string& where, glm::vec4& out,
                           bool required) {
    constexpr const char* kind = "[r, g, b] or [r, g, b, a] with values 0 to 1";
    const Json* v = Find(obj, key, where, required, kind);
    if (!v) return false;
    // Starts at 1 so that a list of three leaves alpha opaque: [1, 0, 0] becomes (1, 0, 0, 1).
    glm::vec4 value(1.f);
    if (!Components(*v, 3, 4, 0.0, 1.0, value)) {
        WrongKind(Key(where, key), *v, kind);
        return false;
    }
    out = value;
    return true;
}

// There is no output parameter: `accept` has to store the value itself and return true. It is
// called without a test for an empty function, so it must be set. `choices` runs only when a value
// is refused, so the list is not built for good input.
bool JsonReader::ReadOneOf(const Json& obj, std::string_view key, const std::string& where, bool required,
                           std::string_view what, const std::function<std::string()>& choices,
                           const std::function<bool(const Json&)>& accept) {
    // `what` serves twice: as the kind in a missing-field report and as the noun in "unknown ...
    // value".
    const Json* v = Find(obj, key, where, required, what);
    if (!v) return false;
    if (accept(*v)) return true;
    // Goes to Error directly, so the value is shown in full and not shortened as Describe would
    // do.
    Error(Key(where, key), fmt::format("unknown {} value {}; expected one of {}{}", what, v->dump(), choices(),
                                       policy_ == JsonFailure::KeepDefault ? "; keeping the default" : ""));
    return false;
}

}  // namespace sprout
