#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Json.h"

namespace sprout {

// The configuration values of a build: save cipher key and IV, ad service key and ad units,
// attribution token, the debug password's salted hash, links, and where the stand-ins of
// outside services read their data. They come from one JSON settings file (the repository's
// config/settings.json, or the one given with --settings), and each key can be overridden by
// the environment variable SPROUT_<KEY IN UPPER CASE>. Values are never logged or shown: log
// lines name the key and the problem only.
class Settings {
  public:
    std::string save_key;  // exactly 32 ASCII characters, used as the AES-256 key bytes
    std::string save_iv;   // exactly 16 ASCII decimal digits, used as the IV bytes
    std::string ad_sdk_key;
    std::string android_interstitial_ad_unit_id;
    std::string android_rewarded_ad_unit_id;
    std::string android_banner_ad_unit_id;
    std::string ios_interstitial_ad_unit_id;
    std::string ios_rewarded_ad_unit_id;
    std::string ios_banner_ad_unit_id;
    std::string attribution_app_token;
    std::string debug_password_salt;
    std::string debug_password_sha256;  // SHA-256 hex of salt + password; empty: no password opens the panel
    std::string privacy_policy_url;
    std::string store_page_url;
    std::string remote_variables_path;  // a relative path is taken from the settings file's folder
    Json ads = Json::object();          // the simulated ad network's settings, read by the ads code

    std::string source_path;  // the file these values came from

    // Reads `path`, applies the environment overrides, checks the values and, when all is
    // well, makes them the current settings. On any problem logs each one and returns false;
    // the current settings are then left as they were.
    static bool LoadFrom(const std::string& path);
    // config/settings.json in the game's folder (Paths::GameDir()).
    static std::string DefaultPath();
    // The current settings; the default file is loaded on first use when nothing was loaded.
    static const Settings& Current();
    // Loads the default file when nothing was loaded yet; true when valid settings are current
    // (the start refuses to go on without them: a save cannot be read or written otherwise).
    static bool EnsureValid();
    // Installs values directly (tests, tools). No checks.
    static void Set(Settings settings);

    // Builds settings from a parsed file plus the environment. `problems` receives every
    // missing or malformed key; nullopt when there is any.
    static std::optional<Settings> FromJson(const Json& json, const std::string& source_path,
                                            std::vector<std::string>* problems);

    // True when SHA-256(salt + text) equals the configured hash. Compares in constant time.
    static bool VerifyDebugPassword(std::string_view text);
    // The hex digest stored for `password` under `salt` (for preparing a settings file).
    static std::string HashDebugPassword(std::string_view salt, std::string_view password);
};

}  // namespace sprout
