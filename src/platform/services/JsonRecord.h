#pragma once
#include <concepts>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/FieldRule.h"
#include "platform/services/JsonReader.h"

namespace sprout {

// Authored records (styles, layouts, tables, rigs) name their fields once, in ForEachField,
// the way the save records do:
//
//     template <typename Field>
//     static void ForEachField(Field&& field) {
//         field("position", &Camera::position, FieldRule::Required());
//         field("ortho_size", &Camera::ortho_size, FieldRule::Required().Above(0));
//     }
//
// ReadRecord walks that list: each key is read into its member by the member's type, with the
// field's rule (present or not, the values it takes), and every key of the object that is no
// field is reported as unknown (a typo), except notes for authors, which start with "_".
// Problems are reported through the JsonReader as "file: key path: reason"; under its Reject
// policy the caller drops the whole document when any was reported.
//
// Kinds of value: bool; a whole number (int32_t); a number (float); a text; [x, y] (glm::vec2);
// [x, y] or [x, y, z] (glm::vec3); a colour (glm::vec4: [r, g, b(, a)] from 0 to 1, or a "#rrggbb"
// or "#rrggbbaa" text under FieldRule::Hex); a nested record; std::optional of any of these
// (present or not); a list (std::vector); named records (a std::map from text). A type of a
// higher layer joins by a free function found by argument lookup:
//     bool ReadJsonValue(JsonReader&, const Json& v, const std::string& where, T& out);
// (the game's enumerations do, by member name, in foundation/JsonEnum.h).
//
// Two special fields: `field("", &R::part)` reads a nested record's fields from this same
// object (a button style carries the shape's fields beside its own), and
// `field("key", FieldRule::Retired("why"))` reports the key when present, with the reason.

template <typename T>
concept JsonRecordType = requires {
    T::ForEachField([](const char*, auto, FieldRule) {});
};

namespace json_record {

// Leaf readers: false (with the report made) when `v` is not a value of the kind.
bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, bool& out, const FieldRule& rule);
bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, int32_t& out, const FieldRule& rule);
bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, float& out, const FieldRule& rule);
bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, std::string& out, const FieldRule& rule);
bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, glm::vec2& out, const FieldRule& rule);
bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, glm::vec3& out, const FieldRule& rule);
bool ReadLeaf(JsonReader& r, const Json& v, const std::string& where, glm::vec4& out, const FieldRule& rule);

// Reports the keys of `obj` that are in neither `known` nor a note ("_...").
void ReportUnknownKeys(JsonReader& r, const Json& obj, const std::string& where, const std::vector<std::string>& known);
// Reports an empty list under a NonEmpty rule.
bool CheckListSize(JsonReader& r, const Json& v, const std::string& where, const FieldRule& rule);

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsTextMap : std::false_type {};
template <typename T, typename C>
struct IsTextMap<std::map<std::string, T, C>> : std::true_type {};

template <typename T>
concept ReadByLookup = requires(JsonReader& r, const Json& v, const std::string& where, T& out) {
    { ReadJsonValue(r, v, where, out) } -> std::same_as<bool>;
};

// The record's keys, with those of its inline parts.
template <JsonRecordType R>
void CollectKeys(std::vector<std::string>& keys) {
    R::ForEachField([&](const char* key, auto member, FieldRule = {}) {
        if constexpr (!std::is_same_v<decltype(member), RetiredKey>) {
            using M = std::remove_cvref_t<decltype(std::declval<R&>().*member)>;
            if (key[0] == '\0') {
                if constexpr (JsonRecordType<M>) CollectKeys<M>(keys);
                return;
            }
        }
        keys.emplace_back(key);
    });
}

template <JsonRecordType R>
bool ReadFields(JsonReader& r, const Json& obj, const std::string& where, R& out);

// Reads `v` (found at `where`) into `out`; false when anything in it was reported. A leaf with
// a bad value keeps its default; records, lists and named records keep what could be read.
template <typename T>
bool ReadValue(JsonReader& r, const Json& v, const std::string& where, T& out, const FieldRule& rule) {
    if constexpr (JsonRecordType<T>) {
        if (!r.ExpectObject(v, where)) return false;
        std::vector<std::string> keys;
        CollectKeys<T>(keys);
        const size_t before = r.ErrorCount();
        ReportUnknownKeys(r, v, where, keys);
        const bool fields_ok = ReadFields(r, v, where, out);
        return fields_ok && r.ErrorCount() == before;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type value{};
        if (!ReadValue(r, v, where, value, rule)) return false;
        out = std::move(value);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) {
            r.WrongKind(where, v, "a list");
            return false;
        }
        bool ok = CheckListSize(r, v, where, rule);
        FieldRule element_rule = rule;  // bounds hold for each element; presence is the list's
        element_rule.required = element_rule.non_empty = false;
        // An element with a bad field is kept with what could be read, so that the places of
        // the others stay what the file says (the report names the element).
        T list(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            ok = ReadValue(r, v[i], JsonReader::Index(where, i), list[i], element_rule) && ok;
        out = std::move(list);
        return ok;
    } else if constexpr (IsTextMap<T>::value) {
        if (!r.ExpectObject(v, where)) return false;
        bool ok = true;
        T named;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!it.key().empty() && it.key()[0] == '_') continue;  // a note
            typename T::mapped_type element{};
            ok = ReadValue(r, it.value(), JsonReader::Key(where, it.key()), element, rule) && ok;
            named.emplace(it.key(), std::move(element));
        }
        out = std::move(named);
        return ok;
    } else if constexpr (ReadByLookup<T>) {
        return ReadJsonValue(r, v, where, out);
    } else {
        return ReadLeaf(r, v, where, out, rule);
    }
}

template <JsonRecordType R>
bool ReadFields(JsonReader& r, const Json& obj, const std::string& where, R& out) {
    bool ok = true;
    R::ForEachField([&](const char* key, auto member, FieldRule rule = {}) {
        const std::string path = JsonReader::Key(where, key);
        if constexpr (std::is_same_v<decltype(member), RetiredKey>) {
            if (obj.contains(key)) {
                r.Error(path, std::string("is not read: ") + (rule.retired ? rule.retired : "retired"));
                ok = false;
            }
        } else {
            auto& field = out.*member;
            using M = std::remove_cvref_t<decltype(field)>;
            if (key[0] == '\0') {
                if constexpr (JsonRecordType<M>) ok = ReadFields(r, obj, where, field) && ok;
                return;
            }
            auto it = obj.find(key);
            if (it == obj.end()) {
                if (rule.required) {
                    r.Error(path, "missing");
                    ok = false;
                }
                return;
            }
            if constexpr (JsonRecordType<M> || IsVector<M>::value || IsTextMap<M>::value) {
                // Each part keeps what could be read; the report names the rest.
                ok = ReadValue(r, *it, path, field, rule) && ok;
            } else {
                // Read into a copy, so that a bad value leaves the default.
                M value = field;
                if (ReadValue(r, *it, path, value, rule))
                    field = std::move(value);
                else
                    ok = false;
            }
        }
    });
    return ok;
}

// The file at `path` parsed (shared: a file read again with the same text is parsed once), or
// null with the reason reported through `r` (unreadable, not JSON).
std::shared_ptr<const Json> ParseFile(JsonReader& r, const std::string& path);

}  // namespace json_record

// Reads the record `out` from `v` (the whole document or a part of it, found at `where`; "" for
// the top level). Fields not in `v` keep the values `out` has. False when any problem was
// reported; under the Reject policy the document is then not to be used.
template <JsonRecordType R>
bool ReadRecord(JsonReader& r, const Json& v, const std::string& where, R& out) {
    return json_record::ReadValue(r, v, where, out, FieldRule{});
}

// Problems as lines "file: key path: reason".
std::string JoinProblems(const std::vector<JsonProblem>& problems);

// A whole file that is one record (or named records, a list of them), read under the Reject
// policy: the record (fields absent from the file keep `defaults`' values), or nullopt with every
// problem appended to `problems`.
template <typename R>
std::optional<R> LoadRecordFile(const std::string& path, std::vector<JsonProblem>& problems, R defaults = R{}) {
    JsonReader r(path, JsonFailure::Reject, [&problems](JsonProblem p) { problems.push_back(std::move(p)); });
    auto json = json_record::ParseFile(r, path);
    if (!json) return std::nullopt;
    json_record::ReadValue(r, *json, "", defaults, FieldRule{});
    if (r.Rejected()) return std::nullopt;
    return defaults;
}

}  // namespace sprout
