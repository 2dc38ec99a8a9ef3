#include "platform/services/PreferenceStore.h"

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    uint64_t revision = 0;  // moves on every change to `values`
    std::map<std::string, Value, std::less<>> values;
};

Store& S() {
    static Store s;
    return s;
}

std::string FilePath() { return Paths::InData(PreferenceStore::kFileName); }

// Plain JSON values keep the kinds apart: 3 is an int, 3.0 a float, "3" a string.
void LoadFromFile(Store& s) {
    s.values.clear();
    s.loaded = true;
    ++s.revision;
    const std::string path = FilePath();
    if (!path.empty()) RemoveStaleTemporaries(path);  // left by a write that was killed
    auto text = ReadWholeFile(path);
    if (!text) return;
    auto doc = ParseJson(*text, path);
    if (!doc) {
        Log::Errorf("{}: preferences unreadable, starting empty", path);
        return;
    }
    if (!doc->is_object()) {
        Log::Errorf("{}: preferences must be a JSON object, starting empty", path);
        return;
    }
    for (auto& [key, v] : doc->items()) {
        if (v.is_number_integer()) {
            // The parser reads non-negative numbers as unsigned; compare in that domain first.
            bool fits = v.is_number_unsigned() ? v.get<unsigned long long>() <= INT_MAX
                                               : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
            if (!fits) {
                Log::Errorf("{}: \"{}\" is out of the int range, skipped", path, key);
                continue;
            }
            s.values[key] = v.get<int>();
        } else if (v.is_number_float()) {
            // Written back, a float out of range would be infinite, and JSON's null.
            const double d = v.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                Log::Errorf("{}: \"{}\" does not fit a float, skipped", path, key);
                continue;
            }
            s.values[key] = static_cast<float>(d);
        } else if (v.is_string()) {
            s.values[key] = v.get<std::string>();
        } else {
            Log::Errorf("{}: \"{}\" is not an int, float or string, skipped", path, key);
        }
    }
}

Store& Loaded() {
    auto& s = S();
    if (!s.loaded) LoadFromFile(s);
    return s;
}

template <typename T>
const T* Find(std::string_view key) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    // get_if gives null when the key holds another kind, so an absent key and a wrong kind look
    // the same to the getters. The pointer is into the map: copy the value before anything changes
    // it.
    return std::get_if<T>(&it->second);
}

void Put(std::string_view key, Value v) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    // Variants are equal only when kind and value both match, so storing the same value again
    // costs no write, while replacing int 3 by float 3.0 counts as a change.
    if (it != s.values.end() && it->second == v) return;
    ++s.revision;
    if (it == s.values.end())
        s.values.emplace(std::string(key), std::move(v));
    else
        it->second = std::move(v);
    PreferenceStore::Save();
}

}  // namespace

int PreferenceStore::GetInt(std::string_view key, int def) {
    auto* v = Find<int>(key);
    return v ? *v : def;
}
void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, value); }

float PreferenceStore::GetFloat(std::string_view key, float def) {
    auto* v = Find<float>(key);
    return v ? *v : def;
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; such a value would come back as null and be lost.
    if (!std::isfinite(value)) {
        Log::Errorf("PreferenceStore: preference \"{}\": cannot store a non-finite float", key);
        return;
    }
    Put(key, value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) {
    auto* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) {
    // Asks for the key whatever its kind, so this can be true while GetInt() still gives its
    // default.
    auto& s = Loaded();
    return s.values.find(key) != s.values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    ++s.revision;
    Save();
}

void PreferenceStore::DeleteAll() {
    auto& s = Loaded();
    s.values.clear();
    ++s.revision;
    Save();
}

bool PreferenceStore::Save() {
    auto& s = Loaded();
    Json doc = Json::object();
    for (auto& [key, v] : s.values) {
        const std::string& name = key;  // a lambda may not capture a structured binding in C++20
        std::visit([&](auto& x) { doc[name] = x; }, v);
    }
    const std::string path = FilePath();
    if (path.empty()) return false;
    // Invalid UTF-8 in a stored text must not stop the write.
    return WriteWholeFile(path, doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

void PreferenceStore::Reload() { LoadFromFile(S()); }

// Asking loads the file if needed, and a load raises the counter, so callers can use 0 for
// "nothing read yet".
uint64_t PreferenceStore::Revision() { return Loaded().revision; }

}  // namespace sprout
