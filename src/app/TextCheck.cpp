/*
 * Compares the texts the game asks for with the texts each language has. CheckTexts collects keys
 * into `asked` from the levels, catalogues, gifts, album endings and the code keys handed to it,
 * then looks them up language by language. A source that cannot be read becomes a problem in the
 * report and the rest is still checked. KeysAskedByCode can supply the code keys by scanning a
 * source folder, and FormatTextReport turns the finished report into lines of text.
 */
#include "app/TextCheck.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "foundation/LifeAlbum.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "level/content/ContentLoader.h"
#include "level/content/LocalizationKeys.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/Paths.h"
#include "presentation/global/GiftManager.h"

namespace sprout {
namespace {

void AddCatalogueKeys(const std::optional<PlaceablesDataSet>& set, const char* which, TextReport& report) {
    if (!set) {
        report.problems.push_back(std::string("the ") + which + " catalogue cannot be read");
        return;
    }
    // Empty slots on a shelf are skipped. The keys go into a set, so an item that stands on two
    // shelves is asked for once.
    for (const auto& shelf : set->placeables_list)
        for (const auto& item : shelf.placeables)
            if (item) report.asked.insert("item_" + ToString(item->object_id));
}

void AddGiftKeys(TextReport& report) {
    GiftManager gifts;
    std::vector<std::string> problems;
    if (!gifts.LoadFromFile(Paths::ContentDir() + "/" + GiftManager::kContentFile, &problems)) {
        report.problems.insert(report.problems.end(), problems.begin(), problems.end());
        return;
    }
    // A group asks for up to two texts, its normal and its special gift; NONE marks a place
    // without a gift and needs no text.
    for (const auto& list : gifts.boy_gift_lists)
        for (const auto& group : list.giftGroups)
            for (GiftID id : {group.normal, group.special})
                if (id != GiftID::NONE) report.asked.insert("gift_" + ToString(id));
}

void AddEndingKeys(TextReport& report) {
    std::vector<std::string> problems;
    auto endings = AlbumEndings::Load(Paths::ContentDir() + "/" + AlbumEndings::kContentFile, &problems);
    // Copied before the test below, so complaints from a load that still gave endings are reported
    // too.
    report.problems.insert(report.problems.end(), problems.begin(), problems.end());
    if (!endings) return;
    for (const AlbumEnding& e : endings->endings) {
        report.asked.insert(e.title_key);
        report.asked.insert(e.text_key);
    }
}

}  // namespace

// Unused texts do not count against completeness; a problem or a missing text does.
bool TextReport::complete() const {
    if (!problems.empty()) return false;
    for (const auto& l : languages)
        if (!l.missing.empty()) return false;
    return true;
}

std::set<std::string> KeysAskedByCode(const std::string& source_dir) {
    std::set<std::string> keys;
    std::error_code ec;
    // An empty set stands for "not scanned" as well as "nothing found", and CheckTexts then leaves
    // out the unused list.
    if (source_dir.empty() || !std::filesystem::is_directory(source_dir, ec)) return keys;
    // A literal key given to Translate (or a file's short T wrapper of it, or read from the table
    // directly), possibly on the next line.
    const std::regex call(
        R"re(\b(?:(?:Translate|T)\(\s*"([A-Za-z0-9_.]+)"\s*,|LocalizationTable::Get\(\s*"([A-Za-z0-9_.]+)"\s*\)))re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source_dir, ec)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // Each alternative of the pattern has its own group and only one can match:
        // Translate("app_title", "Sprout") fills the first, LocalizationTable::Get("app_title")
        // the second. A key put together at run time, such as "item_" plus an id, is not found
        // this way; such keys have to come from the content.
        for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it)
            keys.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    }
    return keys;
}

TextReport CheckTexts(const std::set<std::string>& code_keys) {
    TextReport report;
    {
        LevelContent content = ContentLoader::LoadFromDirectory(Paths::ContentDir());
        for (const auto& e : content.errors) report.problems.push_back(e.ToString());
        for (auto& [index, level] : content.levels)
            for (const auto& section : level.sections) {
                const auto& q = section.choices_data;
                // A section with a question id below 1 asks for no texts.
                if (q.question_id < 1) continue;
                report.asked.insert(LocalizationKeys::GetLocalisationID(content.level_list, index, q.question_id));
                // At most four answers are asked for: a question with two answers adds three keys
                // in all, its own and one for each answer.
                for (size_t a = 0; a < q.data.size() && a < 4; ++a)
                    report.asked.insert(LocalizationKeys::GetLocalisedOptionID(
                        content.level_list, static_cast<int32_t>(a), index, q.question_id));
            }
        std::string error;
        AddCatalogueKeys(PlaceablesDataSetLoader::LoadDecorations(&error), "decorations", report);
        AddCatalogueKeys(PlaceablesDataSetLoader::LoadSkins(&error), "skins", report);
        AddGiftKeys(report);
        AddEndingKeys(report);
    }
    report.asked.insert(code_keys.begin(), code_keys.end());

    // English is the yardstick for the other languages. If it cannot be read, the comparison goes
    // on with the asked keys alone.
    const auto english = LocalizationTable::ReadLanguage("en");
    if (!english) report.problems.push_back("the English texts cannot be read");
    for (const std::string& lang : LocalizationTable::Languages()) {
        LanguageReport l;
        l.language = lang;
        const auto texts = LocalizationTable::ReadLanguage(lang);
        if (!texts) {
            report.problems.push_back("the texts of \"" + lang + "\" cannot be read");
            // A language that cannot be read gets no entry in `languages`, so the problem pushed
            // above is what keeps the report from being complete.
            continue;
        }
        l.keys = texts->size();
        // A copy, so that the English keys added here do not enter `asked`. A key that English has
        // but nothing asks for is therefore wanted from each language and still listed as unused
        // where it is found.
        std::set<std::string> wanted = report.asked;
        if (english)
            for (const auto& [key, _] : *english) wanted.insert(key);
        for (const std::string& key : wanted) {
            auto it = texts->find(key);
            if (it == texts->end() || (it->second.empty() && english && !english->at(key).empty()))
                l.missing.push_back(key);
        }
        // Without the code keys, texts used only by code would all look unused, so the list stays
        // empty.
        if (!code_keys.empty())
            for (const auto& [key, _] : *texts)
                if (!report.asked.count(key)) l.unused.push_back(key);
        report.languages.push_back(std::move(l));
    }
    return report;
}

std::string FormatTextReport(const TextReport& report) {
    std::ostringstream out;
    for (const std::string& p : report.problems) out << "problem: " << p << "\n";
    for (const auto& l : report.languages) {
        // A line reads like "en: 12 texts, 0 missing, 3 unused - complete"; the last word looks at
        // missing texts only, and the problems are listed before it.
        out << l.language << ": " << l.keys << " texts, " << l.missing.size() << " missing, " << l.unused.size()
            << " unused" << (l.missing.empty() ? " - complete" : "") << "\n";
        for (const auto& k : l.missing) out << "  missing: " << k << "\n";
        for (const auto& k : l.unused) out << "  unused: " << k << "\n";
    }
    return out.str();
}

}  // namespace sprout
