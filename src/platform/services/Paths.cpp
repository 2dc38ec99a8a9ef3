/*
 * Works out the folders for per-user data and authored content, and builds file paths inside the
 * data folder. The overrides and the last created directory live in function-local statics, so
 * they are ready even when called during another file's static initialisation. InData checks the
 * name, then goes through DataDir, which creates the folder. ContentDir falls through to GameDir,
 * whose answer is fixed at its first call, while both overrides are looked up on every call.
 */
#include "platform/services/Paths.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

#ifndef SPROUT_SOURCE_DIR
#define SPROUT_SOURCE_DIR "."
#endif
// Where the installed game's own files are, relative to the installed executable's folder.
#ifndef SPROUT_INSTALLED_GAME_DIR
#define SPROUT_INSTALLED_GAME_DIR "../share/sprout"
#endif

namespace sprout {
namespace {

std::string& DataOverride() {
    static std::string s;
    return s;
}
std::string& ContentOverride() {
    static std::string s;
    return s;
}
// The directory last made sure of, so the common call costs no system call.
std::string& EnsuredDir() {
    static std::string s;
    return s;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDir() {
    // A relative HOME would put the player's data wherever the game was started from.
    std::string home = Env("HOME");
    if (!home.empty() && home.front() == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::string Paths::DefaultDataDir() {
    // Relative values of XDG_DATA_HOME are invalid by the base-directory rules; ignore them.
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/sprout";
    return HomeDir() + "/.local/share/sprout";
}

std::string Paths::DataDir() {
    std::string dir = DataOverride().empty() ? Paths::DefaultDataDir() : DataOverride();
    // Only one directory is remembered, so changing the override makes the next call create the
    // new one. A failure is not remembered: the path is still returned, and each later call tries
    // and logs again.
    if (dir != EnsuredDir()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec)
            Log::Errorf("Paths: cannot create data directory {}: {}", dir, ec.message());
        else
            EnsuredDir() = dir;
    }
    return dir;
}

void Paths::SetDataDir(std::string path) { DataOverride() = std::move(path); }

std::string Paths::GameDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        if (char* base = SDL_GetBasePath()) {
            // With the default define, a base of /usr/bin/ gives /usr/bin/../share/sprout,
            // normalised below to /usr/share/sprout. The path holds its own copy of the text, so
            // base can be freed before the folder test.
            fs::path installed = fs::path(base) / SPROUT_INSTALLED_GAME_DIR;
            SDL_free(base);
            std::error_code ec;
            if (fs::is_directory(installed / "content", ec)) return installed.lexically_normal().string();
        }
        return std::string(SPROUT_SOURCE_DIR);
    }();
    return dir;
}

std::string Paths::ContentDir() {
    if (!ContentOverride().empty()) return ContentOverride();
    std::string env = Env("SPROUT_CONTENT_DIR");
    if (!env.empty()) return env;
    return GameDir() + "/content";
}

void Paths::SetContentDir(std::string path) { ContentOverride() = std::move(path); }

bool Paths::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // A NUL inside the name would end the path early in a C call, so a different file would be
    // opened.
    for (char c : name)
        if (c == '/' || c == '\0') return false;
    return true;
}

std::string Paths::InData(std::string_view name) {
    if (!IsPlainFileName(name)) {
        Log::Errorf("Paths: refused data file name \"{}\": not a plain file name", name);
        return {};
    }
    return DataDir() + "/" + std::string(name);
}

}  // namespace sprout
