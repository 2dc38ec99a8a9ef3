#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sprout {

// Key -> text for one language, read from <content>/localization/<lang>.json (a JSON object of
// strings). The language is the `--lang` choice, else the environment's, and English when
// that language has no file.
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
    // The chosen language: `--lang`, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG (the first set
    // one decides), as two lower-case letters; "en" when none gives a language.
    static std::string CurrentLanguage();
    // Two lower-case letters from a locale text ("pt_BR.UTF-8" -> "pt"); empty if it has none.
    static std::string LanguageCode(std::string_view locale);

    static void Clear();  // forget the table; the next Get loads again
};

}  // namespace sprout
