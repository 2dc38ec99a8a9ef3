#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprout {

// Key -> text for one language, read from <content>/localization/<lang>.json (a JSON object of
// strings). The language is the `--lang` choice, else the environment's, and English when
// that language has no file. A key the chosen language lacks reads the English text.
class LocalizationTable {
  public:
    // Loads `lang` (empty: CurrentLanguage()), falling back to "en" when its file is missing.
    // False, with a log line naming the file and the position, when the file is broken; the
    // table is then empty.
    static bool Load(std::string_view lang = {});
    // The text for `key`, exactly as written; nullopt when absent. Loads on first use.
    static std::optional<std::string> Get(std::string_view key);
    // Language of the loaded table ("" before a load).
    static const std::string& LoadedLanguage();
    static size_t Size();

    // `--lang`; empty goes back to the environment. Takes effect at the next Load.
    static void SetLanguage(std::string_view lang);
    // The chosen language: `--lang`, else the system locale (the first set of LC_ALL, LC_MESSAGES,
    // LANG; under a real locale a LANGUAGE list's first language the game has comes first), as two
    // lower-case letters; "en" when none gives a language ("C", "POSIX").
    static std::string CurrentLanguage();
    // Two lower-case letters from a locale text ("pt_BR.UTF-8" -> "pt"); empty if it has none.
    static std::string LanguageCode(std::string_view locale);

    static void Clear();  // forget the table; the next Get loads again
    // Moves whenever the table is loaded or cleared: texts read from it may be kept until then.
    static uint64_t Revision();

    // English keys the loaded language has no text for (they read the English text); sorted.
    static std::vector<std::string> MissingFromLoaded();
    // The languages the content has (each "<xx>.json" in the localisation folder), sorted.
    static std::vector<std::string> Languages();
    // Every text of one language as its files give it, without the English fallback; nullopt
    // (with a log line) when a file is broken. For the text check.
    static std::optional<std::map<std::string, std::string>> ReadLanguage(const std::string& code);
};

}  // namespace sprout
