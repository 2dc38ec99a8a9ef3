/*
 * Reads typed fields out of JSON objects for level content. Each Read method looks up one key,
 * checks the value and writes the caller's variable only when it passes, so a default set
 * beforehand survives an absent or bad field. A failure goes through Error with the file and key
 * path and returns false, so the caller can carry on and gather further problems. An absent
 * optional field also returns false but records nothing, so false alone does not mean an error.
 * Key and Index build the paths those messages show.
 */
#include "level/content/ContentReader.h"

#include <cmath>
#include <limits>

#include "platform/services/FileIO.h"

namespace sprout {

namespace {

std::string TypeOf(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a true/false value";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "a list";
    return "an object";
}

}  // namespace

void ContentReader::Error(const std::string& where, std::string message) {
    errors_.push_back({file_, where, std::move(message)});
}

// Gives no value on a syntax error. The place recorded is the parser's line and column, because
// there is no key path before the text has parsed.
std::optional<Json> ContentReader::Parse(std::string_view text) {
    JsonParseError e;
    if (auto json = ParseJson(text, file_, &e)) return json;
    Error("line " + std::to_string(e.line) + ", column " + std::to_string(e.column), "not valid JSON: " + e.reason);
    return std::nullopt;
}

// An empty path stands for the top level, so the key is returned without a leading dot. Path
// "sections[1]" with key "stage" gives "sections[1].stage".
std::string ContentReader::Key(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string ContentReader::Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

bool ContentReader::ExpectObject(const Json& j, const std::string& where) {
    if (j.is_object()) return true;
    Error(where.empty() ? "top level" : where, "expected an object, found " + TypeOf(j));
    return false;
}

// Catches misspelled optional fields, which the Read methods would take for absent ones and pass
// over in silence. obj must be an object, since it.key() works only while iterating one.
void ContentReader::CheckKeys(const Json& obj, const std::string& where,
                              std::initializer_list<std::string_view> allowed) {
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

bool ContentReader::ReadInt(const Json& obj, std::string_view key, const std::string& where, int32_t& out,
                            bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Error(Key(where, key), "missing field (a whole number)");
        return false;
    }
    // A float without a fraction counts as whole: 3.0 is read as 3, while 3.5 is refused.
    bool whole =
        it->is_number_integer() || (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>());
    // The range is tested on the double before the cast, because casting a double outside int32_t
    // is undefined behaviour. 2147483647 passes and 2147483648 is refused. Testing !whole first
    // keeps get<double>() away from texts and lists, where it would throw.
    if (!whole || it->get<double>() < std::numeric_limits<int32_t>::min() ||
        it->get<double>() > std::numeric_limits<int32_t>::max()) {
        Error(Key(where, key), "expected a whole number, found " + it->dump());
        return false;
    }
    out = static_cast<int32_t>(it->get<double>());
    return true;
}

bool ContentReader::ReadDouble(const Json& obj, std::string_view key, const std::string& where, double& out,
                               bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Error(Key(where, key), "missing field (a number)");
        return false;
    }
    if (!it->is_number()) {
        Error(Key(where, key), "expected a number, found " + TypeOf(*it));
        return false;
    }
    out = it->get<double>();
    return true;
}

bool ContentReader::ReadFloat(const Json& obj, std::string_view key, const std::string& where, float& out,
                              bool required) {
    // The local double keeps out untouched when the read fails.
    double d = 0;
    if (!ReadDouble(obj, key, where, d, required)) return false;
    out = static_cast<float>(d);
    return true;
}

bool ContentReader::ReadBool(const Json& obj, std::string_view key, const std::string& where, bool& out,
                             bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Error(Key(where, key), "missing field (true or false)");
        return false;
    }
    if (!it->is_boolean()) {
        Error(Key(where, key), "expected true or false, found " + it->dump());
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ContentReader::ReadString(const Json& obj, std::string_view key, const std::string& where, std::string& out,
                               bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Error(Key(where, key), "missing field (a text)");
        return false;
    }
    if (!it->is_string()) {
        Error(Key(where, key), "expected a text, found " + TypeOf(*it));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ContentReader::ReadVec3(const Json& obj, std::string_view key, const std::string& where, glm::vec3& out,
                             bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Error(Key(where, key), "missing field ([x, y] or [x, y, z])");
        return false;
    }
    bool ok = it->is_array() && (it->size() == 2 || it->size() == 3);
    if (ok)
        for (const auto& c : *it) ok = ok && c.is_number();
    if (!ok) {
        Error(Key(where, key), "expected [x, y] or [x, y, z], found " + it->dump());
        return false;
    }
    // A missing third number means z is 0, so [1, 2] becomes (1, 2, 0). The size and type checks
    // above must come first, since the indexing and get<float>() rely on them.
    out = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), it->size() == 3 ? (*it)[2].get<float>() : 0.f);
    return true;
}

// The key is read as optional, so an absent path returns false without an error.
bool ContentReader::ReadArtPath(const Json& obj, std::string_view key, const std::string& where, std::string& out) {
    std::string path;
    if (!ReadString(obj, key, where, path, false)) return false;
    // Paths come from data: keep them inside the art folder.
    bool bad = path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos;
    // Splits at both kinds of slash and checks each part. "a/b" gives "a" and "b"; "a//b" has an
    // empty part in the middle and "a/" one at the end, which the <= in the loop condition lets it
    // reach. A part is compared whole, so "a..b" passes while "a/../b" does not.
    size_t start = 0;
    while (!bad && start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        std::string_view part(path.data() + start, (end == std::string::npos ? path.size() : end) - start);
        if (part == ".." || part.empty()) bad = true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (bad) {
        Error(Key(where, key), "art path \"" + path + "\" must be a relative path inside content/art (no \"..\")");
        return false;
    }
    // The disk is asked only when an art folder was given, so content can be checked without its
    // art files. The shape checks come first because the path is joined to the folder here.
    if (!art_dir_.empty() && !FileExists(art_dir_ + "/" + path)) {
        Error(Key(where, key), "art \"" + path + "\" does not exist in content/art");
        return false;
    }
    out = path;
    return true;
}

}  // namespace sprout
