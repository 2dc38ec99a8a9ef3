#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Json.h"

namespace sprout {

// One problem in a JSON document: the file (or the source's name), where in it (a key path
// "sections[2].question.answers[1]" or a position "line 3, column 16") and what is wrong.
struct JsonProblem {
    std::string file;
    std::string where;
    std::string message;

    // "file: where: message" (the part that is empty is left out).
    std::string ToString() const;
};

// What a reader does with a value it cannot use.
enum class JsonFailure {
    // Report it and keep the field's default; the document is still used (saves, run-time data).
    KeepDefault,
    // Report it; the document is rejected (authored content, catalogues). Reading goes on, so
    // that every problem of the file can be reported at once.
    Reject,
};

// Reads typed fields out of one parsed JSON document and reports every problem the same way:
// file, key path and reason. Problems go to the sink given, or else to the log (as errors).
// Each Read* takes obj[key] into `out` when present and of the right kind; a missing required
// field or a present field of the wrong kind is reported, false is returned and `out` is left
// as it was. Under KeepDefault the reason ends with "; keeping the default".
class JsonReader {
  public:
    using Sink = std::function<void(JsonProblem)>;

    JsonReader(std::string file, JsonFailure policy, Sink sink = {})
        : file_(std::move(file)), policy_(policy), sink_(std::move(sink)) {}
    virtual ~JsonReader() = default;

    const std::string& file() const { return file_; }
    JsonFailure policy() const { return policy_; }
    // Reports a problem at `where` with `message` as it is.
    void Error(const std::string& where, std::string message);
    size_t ErrorCount() const { return errors_; }
    // Under Reject: a problem was reported, so the document is not to be used.
    bool Rejected() const { return policy_ == JsonFailure::Reject && errors_ > 0; }

    // Parses `text` through ParseJson; a syntax error is reported at its line and column.
    std::optional<Json> Parse(std::string_view text);
    // The same through ParseJsonShared: a file read again with the same text is parsed once.
    std::shared_ptr<const Json> ParseShared(std::string_view text);

    static std::string Key(const std::string& path, std::string_view key);
    static std::string Index(const std::string& path, size_t i);
    // A value as a report shows it: its JSON type and its text, cut to 40 characters.
    static std::string Describe(const Json& v);

    bool ExpectObject(const Json& j, const std::string& where);
    // Reports every key of `obj` that is not in `allowed` (usually a typo).
    void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<std::string_view> allowed);

    bool ReadInt(const Json& obj, std::string_view key, const std::string& where, int32_t& out, bool required);
    // A whole number from `min` to `max`.
    bool ReadInt(const Json& obj, std::string_view key, const std::string& where, int32_t& out, bool required,
                 int32_t min, int32_t max);
    bool ReadFloat(const Json& obj, std::string_view key, const std::string& where, float& out, bool required);
    bool ReadDouble(const Json& obj, std::string_view key, const std::string& where, double& out, bool required);
    bool ReadBool(const Json& obj, std::string_view key, const std::string& where, bool& out, bool required);
    bool ReadString(const Json& obj, std::string_view key, const std::string& where, std::string& out, bool required);
    // [x, y] or [x, y, z]; a missing z is 0.
    bool ReadVec3(const Json& obj, std::string_view key, const std::string& where, glm::vec3& out, bool required);
    // [r, g, b] or [r, g, b, a] with values from 0 to 1; a missing alpha is 1.
    bool ReadColor(const Json& obj, std::string_view key, const std::string& where, glm::vec4& out, bool required);
    // One of a closed set of values, by name or number: `accept(value)` takes what it knows.
    // Anything else is reported as "unknown <what> value <v>; expected one of <choices>".
    bool ReadOneOf(const Json& obj, std::string_view key, const std::string& where, bool required,
                   std::string_view what, const std::function<std::string()>& choices,
                   const std::function<bool(const Json&)>& accept);

    // The same checks on a value already found at `where` (a list element, a whole record).
    bool GetInt(const Json& v, const std::string& where, int32_t& out);
    bool GetFloat(const Json& v, const std::string& where, float& out);
    bool GetBool(const Json& v, const std::string& where, bool& out);
    bool GetString(const Json& v, const std::string& where, std::string& out);

    // The conversions themselves, without a report: nullopt when `v` is not of the kind.
    // A whole number may be written 3 or 3.0; numbers beyond 32 bits are not whole numbers here.
    static std::optional<int32_t> AsInt(const Json& v);
    // Finite and within float range.
    static std::optional<float> AsFloat(const Json& v);

    // Reports "expected <kind>, found <value>; <consequence>" at `where`; an empty consequence is
    // the policy's ("keeping the default" under KeepDefault, none under Reject).
    void WrongKind(const std::string& where, const Json& v, std::string_view kind, std::string_view consequence = {});

  private:
    void ReportSyntax(const JsonSyntaxError& error);
    void Missing(const std::string& where, std::string_view kind);
    const Json* Find(const Json& obj, std::string_view key, const std::string& where, bool required,
                     std::string_view kind);

    std::string file_;
    JsonFailure policy_;
    Sink sink_;
    size_t errors_ = 0;
};

}  // namespace sprout
