#pragma once
#include <string>
#include <string_view>

namespace sprout {

// Where the game keeps per-user files and where it reads authored content from.
class Paths {
  public:
    // The per-user data directory, created on first use: the `--data-dir` override, else
    // $XDG_DATA_HOME/sprout, else $HOME/.local/share/sprout.
    static std::string DataDir();
    static void SetDataDir(std::string path);  // empty: back to the default
    // The default data directory, not created: $XDG_DATA_HOME/sprout, else
    // $HOME/.local/share/sprout, else the account's home from the password database. Relative
    // values of either variable are ignored, as the base-directory rules say.
    static std::string DefaultDataDir();

    // The folder holding the game's content/ and config/: <executable's folder>/../share/sprout
    // when that has a content/ folder (the installed game), else the source tree it was built
    // from (development builds run from their build folder).
    static std::string GameDir();

    // The content/ folder: the override, else $SPROUT_CONTENT_DIR, else GameDir()'s.
    static std::string ContentDir();
    static void SetContentDir(std::string path);  // empty: back to the default

    // `name` inside the data directory. Only plain file names are accepted: anything with a
    // "/" or that is "." or ".." gives an empty string (and a log line), so a name taken
    // from data can never reach outside the folder.
    static std::string InData(std::string_view name);
    static bool IsPlainFileName(std::string_view name);
};

}  // namespace sprout
