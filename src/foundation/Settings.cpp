/*
 * Builds the program's one current Settings value from a JSON file and environment overrides.
 * LoadFrom reads and parses the file, FromJson checks it and gathers the problems, and Set
 * installs the result only when there were none. Current triggers a load of the default file if
 * nothing has been loaded or set, and EnsureValid reports whether a Set has ever happened.
 */
#include "foundation/Settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/services/Crypto.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

using Check = bool (*)(const std::string&, std::string&);

bool AnyText(const std::string&, std::string&) { return true; }

// The character test runs first, so by the time the size is compared one byte is one character. A
// 31-character key fails with "(has 31)".
bool SaveKey(const std::string& v, std::string& why) {
    for (unsigned char c : v)
        if (c < 0x20 || c > 0x7e) return why = "must be printable ASCII characters", false;
    if (v.size() != 32) return why = fmt::format("must be exactly 32 characters (has {})", v.size()), false;
    return true;
}

// The loop takes unsigned char because std::isdigit is undefined for negative values. Empty text
// passes the loop and is refused by the length test.
bool SaveIv(const std::string& v, std::string& why) {
    for (unsigned char c : v)
        if (!std::isdigit(c)) return why = "must be decimal digits only", false;
    if (v.size() != 16) return why = fmt::format("must be exactly 16 digits (has {})", v.size()), false;
    return true;
}

// Digits of either case pass; VerifyDebugPassword lowers them before it compares.
bool HexDigest(const std::string& v, std::string& why) {
    if (v.empty()) return true;  // no password configured: the panel stays shut
    for (unsigned char c : v)
        if (!std::isxdigit(c)) return why = "must be hexadecimal digits", false;
    if (v.size() != 64) return why = fmt::format("must be 64 hex digits (has {})", v.size()), false;
    return true;
}

// Ties a JSON key to the member it fills, so one loop in FromJson serves every text setting.
// `required` matters only when no value was found; a value that is present must pass `check`
// either way.
struct TextKey {
    const char* key;
    std::string Settings::*field;
    Check check;
    bool required;
};

// A new text setting needs a row here or FromJson will not read it. "ads" has no row because it is
// an object and is handled separately.
constexpr TextKey kTextKeys[] = {
    {"save_key", &Settings::save_key, SaveKey, true},
    {"save_iv", &Settings::save_iv, SaveIv, true},
    {"ad_sdk_key", &Settings::ad_sdk_key, AnyText, false},
    {"android_interstitial_ad_unit_id", &Settings::android_interstitial_ad_unit_id, AnyText, false},
    {"android_rewarded_ad_unit_id", &Settings::android_rewarded_ad_unit_id, AnyText, false},
    {"android_banner_ad_unit_id", &Settings::android_banner_ad_unit_id, AnyText, false},
    {"ios_interstitial_ad_unit_id", &Settings::ios_interstitial_ad_unit_id, AnyText, false},
    {"ios_rewarded_ad_unit_id", &Settings::ios_rewarded_ad_unit_id, AnyText, false},
    {"ios_banner_ad_unit_id", &Settings::ios_banner_ad_unit_id, AnyText, false},
    {"attribution_app_token", &Settings::attribution_app_token, AnyText, false},
    {"debug_password_salt", &Settings::debug_password_salt, AnyText, false},
    {"debug_password_sha256", &Settings::debug_password_sha256, HexDigest, false},
    {"privacy_policy_url", &Settings::privacy_policy_url, AnyText, false},
    {"store_page_url", &Settings::store_page_url, AnyText, false},
    {"remote_variables_path", &Settings::remote_variables_path, AnyText, false},
};

// For "save_key" this reads SPROUT_SAVE_KEY. A variable that is set but empty still counts as a
// value, so it hides the file's entry and then has to pass the key's check.
std::optional<std::string> EnvFor(std::string_view key) {
    std::string name = "SPROUT_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

Settings& CurrentSettings() {
    static Settings s;
    return s;
}
// Set by the first Current() or by Set. A direct LoadFrom that fails leaves it alone, so a later
// Current() still tries the default file.
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}
// Turns true in Set and is not cleared again: a later failed load keeps the earlier settings,
// which still count.
bool& Valid() {
    static bool valid = false;
    return valid;
}

}  // namespace

// Goes on after a bad key so that one run reports all of them.
std::optional<Settings> Settings::FromJson(const Json& json, const std::string& source_path,
                                           std::vector<std::string>* problems) {
    std::vector<std::string> found;
    Settings s;
    s.source_path = source_path;
    if (!json.is_object()) {
        found.push_back("the settings file must hold one JSON object");
        if (problems) *problems = std::move(found);
        return std::nullopt;
    }
    for (const TextKey& k : kTextKeys) {
        // The environment wins outright: when the variable is set, the file's entry is not looked
        // at, not even for its type.
        std::optional<std::string> value = EnvFor(k.key);
        if (!value) {
            auto it = json.find(k.key);
            if (it != json.end()) {
                if (it->is_string())
                    value = it->get<std::string>();
                else
                    found.push_back(fmt::format("{}: must be a string", k.key));
            }
        }
        // A required key of the wrong type is reported twice: "save_iv": 5 gives "must be a
        // string" and then "missing".
        if (!value) {
            if (k.required) found.push_back(fmt::format("{}: missing", k.key));
            continue;
        }
        std::string why;
        if (!k.check(*value, why)) {
            found.push_back(fmt::format("{}: {}", k.key, why));
            continue;
        }
        s.*k.field = std::move(*value);
    }
    // The variable replaces the file's whole object; the two are not merged.
    if (auto env = EnvFor("ads")) {
        auto parsed = ParseJson(*env, "SPROUT_ADS");
        if (parsed && parsed->is_object())
            s.ads = std::move(*parsed);
        else
            found.push_back("ads (from SPROUT_ADS): must be a JSON object");
    } else if (auto it = json.find("ads"); it != json.end()) {
        if (it->is_object())
            s.ads = *it;
        else
            found.push_back("ads: must be an object");
    }
    // With the file at /game/config/settings.json, "../data/vars.json" becomes
    // /game/data/vars.json. An empty path is left alone, since joining it would yield the folder
    // itself. A path from the environment is resolved the same way.
    if (!s.remote_variables_path.empty() && std::filesystem::path(s.remote_variables_path).is_relative()) {
        auto base = std::filesystem::path(source_path).parent_path();
        s.remote_variables_path = (base / s.remote_variables_path).lexically_normal().string();
    }
    if (problems) *problems = found;
    if (!found.empty()) return std::nullopt;
    return s;
}

bool Settings::LoadFrom(const std::string& path) {
    std::string why;
    auto text = ReadWholeFile(path, &why);
    if (!text) {
        Log::Errorf("settings: cannot read {}: {}", path, why);
        return false;
    }
    auto json = ParseJson(*text, path);
    if (!json) return false;  // ParseJson has said where
    std::vector<std::string> problems;
    auto s = FromJson(*json, path, &problems);
    if (!s) {
        for (const auto& p : problems) Log::Errorf("settings {}: {}", path, p);
        return false;
    }
    // Reached only after every check has passed, so a failure above leaves the current settings
    // untouched.
    Set(std::move(*s));
    Log::Infof("settings: loaded {}", path);
    return true;
}

std::string Settings::DefaultPath() { return Paths::GameDir() + "/config/settings.json"; }

// After a failed load this returns default-constructed settings with empty texts, so code that
// needs real values has to ask EnsureValid first. The reference stays good across Set, but the
// values behind it change.
const Settings& Settings::Current() {
    if (!Loaded()) {
        Loaded() = true;  // one attempt: a broken default file is reported once
        LoadFrom(DefaultPath());
    }
    return CurrentSettings();
}

// Current() is called for its loading side effect. Once the default file has failed, further calls
// return false without reading it again.
bool Settings::EnsureValid() {
    Current();
    return Valid();
}

void Settings::Set(Settings settings) {
    CurrentSettings() = std::move(settings);
    Loaded() = true;
    Valid() = true;
}

// The salt goes first with nothing between it and the password; a digest prepared in another
// layout will not match.
std::string Settings::HashDebugPassword(std::string_view salt, std::string_view password) {
    std::string salted(salt);
    salted += password;
    return crypto::Sha256Hex(salted);
}

bool Settings::VerifyDebugPassword(std::string_view text) {
    const Settings& s = Current();
    // Refuses an unconfigured, empty hash and guarantees that the loop below can index 64
    // characters of `want`.
    if (s.debug_password_sha256.size() != 64) return false;
    const std::string got = HashDebugPassword(s.debug_password_salt, text);
    std::string want = s.debug_password_sha256;
    for (char& c : want) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Constant time, so the comparison leaks nothing about how much of the digest matched.
    unsigned diff = 0;
    // XOR leaves bits wherever two characters differ and OR keeps them: '3' against '1' gives 2,
    // so diff stays nonzero whatever follows.
    for (size_t i = 0; i < 64; ++i) diff |= static_cast<unsigned char>(got[i] ^ want[i]);
    return diff == 0;
}

}  // namespace sprout
