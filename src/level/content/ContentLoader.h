#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/content/ContentError.h"
#include "level/content/LevelDefinition.h"
#include "level/content/LevelList.h"
#include "level/content/QuestionTable.h"

namespace sprout {

// Everything the level scenes are built from, checked together.
struct LevelContent {
    QuestionTable questions;
    LevelList level_list;
    std::map<int32_t, LevelDefinition> levels;              // by level index
    std::map<std::string, std::string, std::less<>> texts;  // authoring-language texts the check used
    ContentErrors errors;

    bool ok() const { return errors.empty(); }
    const LevelDefinition* Level(int32_t level_index) const;
};

// The authored files as text, by file name (used by tests and tools; the directory loader
// reads the same files from disk).
struct ContentSources {
    std::string questions_name = "questions/questions.tsv";
    std::string questions_text;
    std::string level_list_name = "levels/levels.json";
    std::string level_list_text;
    std::vector<std::pair<std::string, std::string>> level_files;         // "levels/level_0.json", text
    std::vector<std::pair<std::string, std::string>> localization_files;  // "localization/en.levels.json", text
    // When set, every art path the levels name must be a file below this folder.
    std::string art_dir;
};

class ContentLoader {
  public:
    static constexpr std::string_view kAuthoringLanguage = "en";

    // Reads content/questions/questions.tsv, content/levels/levels.json, every
    // content/levels/level_N.json and the authoring language's localisation files
    // (en.json and en.*.json), and cross-checks them. Every problem found is in `errors` and
    // also logged as an error line.
    static LevelContent LoadFromDirectory(const std::string& content_dir);
    static LevelContent Load(const ContentSources& sources);

    // The level index in a file name "…/level_N.json", or -1.
    static int32_t LevelIndexOfFileName(std::string_view name);
};

}  // namespace sprout
