#include "platform/services/LocalizationTable.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    bool loaded = false;
    uint64_t revision = 0;  // moves on every load and clear
    std::string language;
    std::string override_language;
    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> texts;
    // English, when another language is loaded: a key that language lacks reads the English text.
    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> fallback;
};

Table& T() {
    static Table t;
    return t;
}

std::string FileOf(const std::string& lang) { return Paths::ContentDir() + "/localization/" + lang + ".json"; }

// A language's texts: "<lang>.json" plus fragments "<lang>.<part>.json" (one per subsystem, so
// authors of different content never edit the same file), read in name order.
std::vector<std::string> FilesOf(const std::string& lang) {
    std::vector<std::string> out{FileOf(lang)};
    std::error_code ec;
    std::vector<std::string> parts;
    for (auto& e : std::filesystem::directory_iterator(Paths::ContentDir() + "/localization", ec)) {
        std::string name = e.path().filename().string();
        if (name.size() > lang.size() + 6 && name.rfind(lang + ".", 0) == 0 && name.ends_with(".json") &&
            name != lang + ".json")
            parts.push_back(e.path().string());
    }
    std::sort(parts.begin(), parts.end());
    out.insert(out.end(), parts.begin(), parts.end());
    return out;
}

// A localisation file is one flat object of texts. It is read as a stream of keys and values,
// each kept as it comes: one pass, however many keys (a document tree that keeps key order
// searches its keys on every insert).
class TextsReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::vector<std::pair<std::string, std::string>> texts;
    std::string problem;      // a key whose value is not a text, or the top level not an object
    size_t error_offset = 0;  // where the JSON syntax broke
    std::string syntax_error;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& v) override {
        if (depth_ == 1) {
            texts.emplace_back(std::move(key_), std::move(v));
            return true;
        }
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return --depth_, true; }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return --depth_, true; }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        error_offset = position > 0 ? position - 1 : 0;
        syntax_error = e.what();
        return false;
    }

  private:
    bool Open() {
        if (depth_ == 0 && top_seen_) return Value();
        if (depth_ == 1) return Value();  // an object or array where a text belongs
        top_seen_ = true;
        ++depth_;
        return true;
    }
    bool Value() {
        if (depth_ == 0)
            problem = "the localisation file must be a JSON object";
        else if (depth_ == 1)
            problem = "key \"" + key_ + "\": the text must be a string";
        else
            return true;
        return false;
    }
    int depth_ = 0;
    bool top_seen_ = false;
    std::string key_;
};

using Texts = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

bool LoadFile(Texts& texts, const std::string& path, std::unordered_map<std::string, std::string>& origin) {
    auto text = ReadWholeFile(path);
    if (!text) {
        Log::Errorf("{}: cannot read the localisation file", path);
        return false;
    }
    TextsReader reader;
    nlohmann::json::sax_parse(*text, &reader);
    if (!reader.syntax_error.empty()) {
        // The parser's own message, with our line and column.
        ParseJson(*text, path);
        return false;
    }
    if (!reader.problem.empty()) {
        const bool shape = reader.problem.starts_with("the localisation");
        Log::Errorf("{}: {}{}", path, shape ? "line 1, column 1: " : "", reader.problem);
        if (!shape) texts.clear();
        return false;
    }
    for (auto& [key, v] : reader.texts) {
        if (auto it = origin.find(key); it != origin.end()) {
            // A key given twice in one file: the later text, as a JSON reader keeps it.
            if (it->second == path) {
                texts[key] = std::move(v);
                continue;
            }
            Log::Errorf("{}: key \"{}\" is already given by {}; keeping the first", path, key, it->second);
            continue;
        }
        origin[key] = path;
        texts[key] = std::move(v);
    }
    return true;
}

bool LoadLanguage(const std::string& code, Texts& texts) {
    std::unordered_map<std::string, std::string> origin;
    for (const std::string& file : FilesOf(code))
        if (!LoadFile(texts, file, origin)) return false;
    return true;
}

bool IsNoLanguage(std::string_view locale) { return locale == "C" || locale == "POSIX" || locale.starts_with("C."); }

}  // namespace

std::string LocalizationTable::LanguageCode(std::string_view locale) {
    if (locale.size() < 2) return {};
    std::string code;
    for (size_t i = 0; i < 2; ++i) {
        char c = locale[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return {};
        code.push_back(c);
    }
    // "eng" or "english" are not two-letter codes; "en_US", "en-GB", "en.UTF-8", "en:fr" are.
    if (locale.size() > 2) {
        char next = locale[2];
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) return {};
    }
    return code;
}

void LocalizationTable::SetLanguage(std::string_view lang) {
    if (lang.empty()) {
        T().override_language.clear();
        return;
    }
    std::string code = LanguageCode(lang);
    if (code.empty()) {
        Log::Errorf("LocalizationTable: language \"{}\" is not a two-letter code; using the system language", lang);
        T().override_language.clear();
        return;
    }
    T().override_language = code;
}

std::string LocalizationTable::CurrentLanguage() {
    if (!T().override_language.empty()) return T().override_language;
    // As desktop programs read it: the first of LC_ALL, LC_MESSAGES and LANG that is set names the
    // locale; "C" and "POSIX" name no language (English). Under a real locale, LANGUAGE (a list
    // such as "de:en") may name preferred languages first: the first one the game has wins.
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    if (locale.empty() || IsNoLanguage(locale)) return "en";
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string code = LanguageCode(rest.substr(0, colon));
            if (!code.empty() && FileExists(FileOf(code))) return code;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    const std::string code = LanguageCode(locale);
    return code.empty() ? "en" : code;
}

bool LocalizationTable::Load(std::string_view lang) {
    auto& t = T();
    t.texts.clear();
    t.fallback.clear();
    t.loaded = true;
    ++t.revision;
    // Only a two-letter code reaches the path, so the language cannot point outside the folder.
    std::string code = lang.empty() ? CurrentLanguage() : LanguageCode(lang);
    if (code.empty()) {
        Log::Errorf("LocalizationTable: language \"{}\" is not a two-letter code; using English", lang);
        code = "en";
    }
    std::string path = FileOf(code);
    if (code != "en" && !FileExists(path)) {
        Log::Infof("LocalizationTable: no localisation for \"{}\" ({}); using English", code, path);
        code = "en";
        path = FileOf(code);
    }
    t.language = code;
    t.fallback.clear();
    if (code != "en" && !LoadLanguage("en", t.fallback)) return false;
    return LoadLanguage(code, t.texts);
}

std::optional<std::string> LocalizationTable::Get(std::string_view key) {
    auto& t = T();
    if (!t.loaded) Load();
    if (auto it = t.texts.find(key); it != t.texts.end()) return it->second;
    if (auto it = t.fallback.find(key); it != t.fallback.end()) return it->second;
    return std::nullopt;
}

const std::string& LocalizationTable::LoadedLanguage() { return T().language; }
size_t LocalizationTable::Size() { return T().texts.size(); }

void LocalizationTable::Clear() {
    auto& t = T();
    t.texts.clear();
    t.fallback.clear();
    t.loaded = false;
    t.language.clear();
    ++t.revision;
}

uint64_t LocalizationTable::Revision() { return T().revision; }

std::vector<std::string> LocalizationTable::MissingFromLoaded() {
    auto& t = T();
    if (!t.loaded) Load();
    std::vector<std::string> out;
    for (const auto& [key, _] : t.fallback)
        if (!t.texts.count(key)) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> LocalizationTable::Languages() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(Paths::ContentDir() + "/localization", ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() == 7 && name.ends_with(".json") && LanguageCode(name) == name.substr(0, 2))
            out.push_back(name.substr(0, 2));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::map<std::string, std::string>> LocalizationTable::ReadLanguage(const std::string& code) {
    if (LanguageCode(code) != code) return std::nullopt;
    Texts texts;
    if (!LoadLanguage(code, texts)) return std::nullopt;
    return std::map<std::string, std::string>(texts.begin(), texts.end());
}

}  // namespace sprout
