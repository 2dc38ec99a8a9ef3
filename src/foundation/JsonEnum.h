#pragma once
#include <string>
#include <string_view>

#include "foundation/Identifiers.h"
#include "platform/services/JsonReader.h"

namespace sprout {

// The member names of E, comma-separated, for a report.
template <GameEnum E>
std::string NamesOf() {
    std::string s;
    for (const auto& m : Members<E>()) s += (s.empty() ? "" : ", ") + std::string(m.name);
    return s;
}

// Reads obj[key] as a member of E, by its exact name ("BED_CRIB") or by its number (1), through
// the reader's rules: an unknown name or number is reported with the members' names.
template <GameEnum E>
bool ReadEnum(JsonReader& r, const Json& obj, std::string_view key, const std::string& where, E& out, bool required) {
    return r.ReadOneOf(obj, key, where, required, TypeName<E>(), NamesOf<E>, [&out](const Json& v) {
        std::optional<E> e;
        if (v.is_string())
            e = TryParse<E>(v.get<std::string>());
        else if (v.is_number_integer())
            e = FromNumber<E>(v.get<int64_t>());
        if (e) out = *e;
        return e.has_value();
    });
}

// A member of E at `where` (a list element, a record's field), by name or number, for the
// record reader (platform/services/JsonRecord.h).
template <GameEnum E>
bool ReadJsonValue(JsonReader& r, const Json& v, const std::string& where, E& out) {
    std::optional<E> e;
    if (v.is_string())
        e = TryParse<E>(v.get<std::string>());
    else if (v.is_number_integer())
        e = FromNumber<E>(v.get<int64_t>());
    if (e) {
        out = *e;
        return true;
    }
    r.Error(where,
            "unknown " + std::string(TypeName<E>()) + " value " + v.dump() + "; expected one of " + NamesOf<E>());
    return false;
}

}  // namespace sprout
