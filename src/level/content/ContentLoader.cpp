/*
 * Turns the authored JSON files into one LevelContent together with the problems found in them,
 * going on after a bad file instead of stopping. LoadFromDirectory gathers the texts from disk and
 * passes them to Load, which works on texts alone and can be fed from memory. Load parses the
 * question table first because the levels refer to it, then reads levels and localization texts
 * side by side. The cross-check comes last, since it compares levels, level table and texts with
 * each other.
 */
#include "level/content/ContentLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "level/content/ContentReader.h"
#include "level/content/LocalizationKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/SideBySide.h"
#include "platform/services/FileIO.h"

namespace sprout {

// The pointer leads into the levels map, so it is good only while this content lives and keeps the
// entry; null means no such level was accepted.
const LevelDefinition* LevelContent::Level(int32_t level_index) const {
    auto it = levels.find(level_index);
    return it == levels.end() ? nullptr : &it->second;
}

// Takes a bare name or a path: "levels/level_12.json" gives 12, while "level_07.json" and
// "level_x.json" give -1.
int32_t ContentLoader::LevelIndexOfFileName(std::string_view name) {
    if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    constexpr std::string_view prefix = "level_", suffix = ".json";
    // The size test demands at least one character between prefix and suffix, so the substr below
    // cannot underflow.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return -1;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Three digits at most keep the sum below far from overflow, and refusing leading zeros leaves
    // each index a single valid spelling.
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return -1;
    int32_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

namespace {

using R = ContentReader;

// An entry's position in the list is its level index, so the order of the entries matters as much
// as their contents.
LevelList ParseLevelList(const Json& root, ContentReader& r) {
    LevelList list;
    if (!r.ExpectObject(root, "")) return list;
    r.CheckKeys(root, "", {"levels"});
    auto it = root.find("levels");
    if (it == root.end() || !it->is_array()) {
        r.Error("levels", "missing list of levels");
        return list;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        std::string w = R::Index("levels", i);
        const Json& j = (*it)[i];
        LevelMetaData m;
        if (r.ExpectObject(j, w)) {
            r.CheckKeys(j, w, {"level_index", "question_count"});
            // The order is checked only on a number that was actually read. An entry at position 3
            // that says 4 is reported, but still stored.
            if (r.ReadInt(j, "level_index", w, m.level_index, true) && m.level_index != static_cast<int32_t>(i))
                r.Error(R::Key(w, "level_index"),
                        fmt::format("is {}; entry {} must describe level {} (list the levels in order)", m.level_index,
                                    i, i));
            if (r.ReadInt(j, "question_count", w, m.question_count, true) && m.question_count < 0)
                r.Error(R::Key(w, "question_count"), "must be 0 or more");
        }
        // Even a broken entry is added, with whatever was read of it, so the entries after it keep
        // their positions.
        list.levels.push_back(m);
    }
    // The trail numbers of levels up to 18 add up the counts of the levels before them.
    if (list.levels.size() < 18)
        r.Error("levels",
                fmt::format("has {} entries; the table needs one for every level from 0 to 17", list.levels.size()));
    return list;
}

// Adds one file's texts to the shared map. A key that occurs again replaces the earlier text, so
// the order of the files decides which one stays.
void ReadTexts(const std::string& name, const std::string& text, std::map<std::string, std::string, std::less<>>& texts,
               ContentErrors& errors) {
    ContentReader r(name, errors);
    auto root = r.Parse(text);
    if (!root) return;
    if (!r.ExpectObject(*root, "")) return;
    for (auto it = root->begin(); it != root->end(); ++it) {
        if (!it->is_string()) {
            r.Error(it.key(), "expected a text");
            continue;
        }
        texts[it.key()] = it->get<std::string>();
    }
}

// Checks what no single file can show: UIDs unique across all levels, question numbers within the
// level table, and a text for each question and answer. Only levels that Load accepted are looked
// at.
void CrossCheck(LevelContent& c) {
    std::map<std::string, std::string> uid_users;  // UID -> "file sections[i]"
    for (auto& [index, level] : c.levels) {
        ContentReader r(level.source, c.errors);
        int32_t count = c.level_list.QuestionCount(index);
        if (count < 0) r.Error("level_index", fmt::format("level {} has no entry in the level table", index));
        for (size_t s = 0; s < level.sections.size(); ++s) {
            const auto& q = level.sections[s].choices_data;
            std::string w = R::Key(R::Index("sections", s), "choices_data");
            if (!q.UID.empty()) {
                std::string here = level.source + " " + R::Index("sections", s);
                // emplace keeps the first user of a UID, so a third section with the same one is
                // also reported against the first.
                auto [it, fresh] = uid_users.emplace(q.UID, here);
                if (!fresh) r.Error(R::Key(w, "UID"), "duplicate UID " + q.UID + ": also asked in " + it->second);
            }
            // Without a question number of 1 or more there are no text keys to look up.
            if (q.question_id < 1) continue;
            // With a question_count of 3, question 4 is reported. A level missing from the table
            // has a negative count and was already reported above, so it is not reported again for
            // each question.
            if (count >= 0 && q.question_id > count)
                r.Error(R::Key(w, "question_id"), fmt::format("question {} is beyond the level's question_count of {} "
                                                              "in the level table; its text keys would run into the "
                                                              "next level's",
                                                              q.question_id, count));
            // One key for the question, then one for each answer up to the fourth.
            std::vector<std::string> keys{LocalizationKeys::GetLocalisationID(c.level_list, index, q.question_id)};
            for (size_t a = 0; a < q.data.size() && a < 4; ++a)
                keys.push_back(LocalizationKeys::GetLocalisedOptionID(c.level_list, static_cast<int32_t>(a), index,
                                                                      q.question_id));
            for (const auto& key : keys) {
                auto t = c.texts.find(key);
                // A text that is present but empty counts as missing.
                if (t == c.texts.end() || t->second.empty())
                    r.Error(w, fmt::format("no {} text for key {} (question {})", ContentLoader::kAuthoringLanguage,
                                           key, q.UID));
            }
        }
    }
}

}  // namespace

// Returns whatever could be parsed along with the errors, so the caller has to look at those
// before using the content.
LevelContent ContentLoader::Load(const ContentSources& src) {
    LevelContent c;
    c.questions = QuestionTable::Parse(src.questions_text, src.questions_name, c.errors);
    {
        ContentReader r(src.level_list_name, c.errors);
        if (auto root = r.Parse(src.level_list_text)) c.level_list = ParseLevelList(*root, r);
    }
    // Level files are independent of each other: they are read side by side, each into its own
    // result, and gathered in file order so the problems read the same on every run.
    struct ParsedLevel {
        // Stays empty when the file is rejected, while its errors are still passed on.
        std::optional<LevelDefinition> level;
        ContentErrors errors;
    };
    std::vector<ParsedLevel> parsed(src.level_files.size());
    // Each call writes only to parsed[i] and reads the question table, which therefore has to be
    // complete before the tasks start.
    auto parse_level = [&](size_t i) {
        const auto& [name, text] = src.level_files[i];
        ParsedLevel& out = parsed[i];
        ContentReader r(name, out.errors, src.art_dir);
        auto root = r.Parse(text);
        if (!root) return;
        // Parsed before the name is checked, so a misnamed file still has its inner problems
        // reported.
        LevelDefinition level = LevelDefinition::Parse(*root, c.questions, r);
        int32_t from_name = LevelIndexOfFileName(name);
        if (from_name < 0) {
            r.Error("", "a level file is named level_N.json, N being its level index");
            return;
        }
        // The name and the index inside must agree, so the range check below can test either one.
        if (level.level_index != from_name) {
            if (level.level_index >= 0)
                r.Error("level_index",
                        fmt::format("is {} but the file is level_{}.json", level.level_index, from_name));
            return;
        }
        if (from_name > 18) {
            r.Error("level_index", "levels run from 0 to 18");
            return;
        }
        out.level = std::move(level);
    };
    // The texts are read beside them (the first task: the longest), into their own problems.
    ContentErrors text_errors;
    // Task 0 reads all the localization files and task i reads level file i - 1, hence the extra
    // task in the count. Only task 0 touches c.texts and text_errors, so neither needs a lock.
    auto task = [&](size_t i) {
        if (i > 0) return parse_level(i - 1);
        for (const auto& [name, text] : src.localization_files) ReadTexts(name, text, c.texts, text_errors);
    };
    // The lines below collect what the tasks wrote, so this call must not return before all of
    // them have finished.
    RunSideBySide(parsed.size() + 1, task);
    c.errors.insert(c.errors.end(), text_errors.begin(), text_errors.end());
    for (ParsedLevel& p : parsed) {
        c.errors.insert(c.errors.end(), std::make_move_iterator(p.errors.begin()),
                        std::make_move_iterator(p.errors.end()));
        if (p.level) {
            // Copied out first, because the level is moved in the same call that needs its index
            // as the key.
            int32_t index = p.level->level_index;
            c.levels.emplace(index, std::move(*p.level));
        }
    }
    // Also true when the file exists but was rejected. The name matches the one LoadFromDirectory
    // uses, so if the file could not be read, this entry is filtered out there in favour of the
    // read failure.
    if (c.levels.find(0) == c.levels.end())
        c.errors.push_back({"levels/level_0.json", "", "the first level is missing"});
    CrossCheck(c);
    return c;
}

LevelContent ContentLoader::LoadFromDirectory(const std::string& content_dir) {
    namespace fs = std::filesystem;
    ContentSources src;
    ContentErrors missing;
    // A failure is noted and leaves the text empty, so loading goes on and one run can report
    // several unreadable files.
    auto read = [&](const std::string& rel, std::string& out) {
        std::string why;
        auto text = ReadWholeFile((fs::path(content_dir) / rel).string(), &why);
        if (!text) {
            missing.push_back({rel, "", "cannot read the file (in " + content_dir + "): " + why});
            return false;
        }
        out = std::move(*text);
        return true;
    };
    read(src.questions_name, src.questions_text);
    read(src.level_list_name, src.level_list_text);
    src.art_dir = (fs::path(content_dir) / "art").string();

    auto list_dir = [&](const std::string& rel, auto&& keep) {
        std::vector<std::string> names;
        std::error_code ec;
        // The error_code forms keep a missing folder from throwing; it simply yields no names.
        for (fs::directory_iterator it(fs::path(content_dir) / rel, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::string n = it->path().filename().string();
            if (keep(n)) names.push_back(n);
        }
        // A directory is listed in no fixed order, so sorting keeps the reports and the merging of
        // texts the same on every run. The order is alphabetical: level_10.json comes before
        // level_2.json.
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const auto& n :
         list_dir("levels", [](const std::string& n) { return n.starts_with("level_") && n.ends_with(".json"); })) {
        std::string rel = "levels/" + n, text;
        if (read(rel, text)) src.level_files.emplace_back(rel, std::move(text));
    }
    std::string lang(kAuthoringLanguage);
    // For a language xx this takes xx.json and split files such as xx.menu.json, but not xxy.json,
    // because the dot is part of the prefix.
    for (const auto& n : list_dir("localization", [&](const std::string& n) {
             return n == lang + ".json" || (n.starts_with(lang + ".") && n.ends_with(".json"));
         })) {
        std::string rel = "localization/" + n, text;
        if (read(rel, text)) src.localization_files.emplace_back(rel, std::move(text));
    }
    LevelContent c = Load(src);
    // A file that could not be read is reported once, not again as an empty one.
    std::erase_if(c.errors, [&](const ContentError& e) {
        // Matched by file name: an unreadable question table reaches Load as an empty text, and
        // what the parser says about it is dropped here.
        return std::any_of(missing.begin(), missing.end(), [&](const ContentError& m) { return m.file == e.file; });
    });
    // Added only after the filter, which would otherwise remove these entries too, and put in
    // front so that read failures come first.
    c.errors.insert(c.errors.begin(), missing.begin(), missing.end());
    for (const auto& e : c.errors) Log::Error(e.ToString());
    if (!c.ok()) Log::Errorf("ContentLoader: content in {}: {} problem(s) found", content_dir, c.errors.size());
    return c;
}

}  // namespace sprout
