#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sprout {

// What a translator needs to know about the localisation table, per language.
struct LanguageReport {
    std::string language;
    size_t keys = 0;                   // texts the language gives
    std::vector<std::string> missing;  // asked for (or given in English) but absent
    std::vector<std::string> unused;   // given, but nothing asks for them (only with the code's keys)
};

struct TextReport {
    std::set<std::string> asked;  // every key the levels, catalogues, gift table (and code) ask for
    std::vector<LanguageReport> languages;
    std::vector<std::string> problems;  // content that could not be read
    bool complete() const;              // every language has every key and nothing could not be read
};

// The keys the code asks for with a literal: every `Translate("key"` in the sources below
// `source_dir` (the development tree's src/). Empty when the folder is absent (an installed game).
std::set<std::string> KeysAskedByCode(const std::string& source_dir);

// Checks every language of the content folder against the keys the content asks for and
// against English (the language every text is written in first). `code_keys` may be empty,
// and then no key is reported unused.
TextReport CheckTexts(const std::set<std::string>& code_keys);

// The report as text for a person: one block per language.
std::string FormatTextReport(const TextReport& report);

}  // namespace sprout
