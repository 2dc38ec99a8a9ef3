#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sprout {

// The small persistent key-value store ("preferences.json" in the data directory). A key holds
// one kind of value, int, float or string; reading it as another kind gives the default.
// Every change is written at once (the file is small), through an atomic whole-file write.
// Loaded on first use; a corrupt file is logged and the store starts empty.
class PreferenceStore {
  public:
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file now; false (logged) when it could not.
    static bool Save();
    // Drops the values in memory and reads the file again (from the current data directory).
    static void Reload();
    // Moves whenever a value in memory changes (a reload counts): a reader that asks every
    // frame may keep what it read until then.
    static uint64_t Revision();

    static constexpr const char* kFileName = "preferences.json";
};

}  // namespace sprout
