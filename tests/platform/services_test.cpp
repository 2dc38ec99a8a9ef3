/*
 * Checks the services under the game code: encryption and hashing, JSON parsing, data and content
 * folders, whole-file writes, stored preferences, translated texts, opening of web addresses,
 * haptics and asynchronous object loading. Much of what is tested is process-wide state, such as
 * folder overrides, the log, environment variables and installed instances. Tests therefore put it
 * into a known state first, and scope helpers or fixtures restore folders and variables
 * afterwards. Failures are largely observed through the log, which is cleared just before the step
 * whose message is expected. The loader and URL tests also run engine frames, because their
 * results arrive after the call.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/AssetLoader.h"
#include "platform/services/Crypto.h"
#include "platform/services/FileIO.h"
#include "platform/services/Haptics.h"
#include "platform/services/Json.h"
#include "platform/services/JsonReader.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/Paths.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/UrlOpener.h"

using namespace sprout;
namespace fs = std::filesystem;

namespace {

// A fresh directory under the system temp folder, removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer rather
        // than a literal. It returns a pointer into that buffer, and the assignment to path copies
        // the text before tmpl goes out of scope.
        std::string tmpl = (fs::temp_directory_path() / "sprout-services-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing, which inside a destructor
        // would end the whole test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Plain concatenation with one slash, so the right side may itself hold several parts, as in
    // tmp / "xdg/sprout".
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Sets (or, with nullopt, unsets) an environment variable for the scope.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(std::string n, std::optional<std::string> value) : name(std::move(n)) {
        // The old value is copied before setenv runs, since the pointer from getenv may not stay
        // valid after a change. An empty optional means the variable was unset, which is kept
        // apart from a variable set to empty text.
        if (const char* v = getenv(name.c_str())) old = v;
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // Scopes on the same variable can nest: they are destroyed in reverse order, so an inner one
    // puts back the outer one's value before the outer one restores the original.
    ~ScopedEnv() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// Creates missing parent folders first, so a test can write straight into a subfolder of an empty
// directory. The stream is a temporary that closes at the end of its statement, so the text has
// been handed to the file before the code under test reads it.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The result is dereferenced unchecked, so pass only well-formed hex.
std::string Hex(const std::string& hex) { return *crypto::FromHex(hex); }

}  // namespace

// ---------------------------------------------------------------- crypto

TEST(Crypto, AesCbc256MatchesNistVector) {
    // NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt. PKCS#7 appends one whole padding block to a
    // block-aligned text, so the published four blocks are the first 64 bytes.
    const std::string key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::string iv = Hex("000102030405060708090a0b0c0d0e0f");
    const std::string plain =
        Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string expected =
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
    auto cipher = crypto::Aes256CbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 80u);
    EXPECT_EQ(crypto::ToHex(cipher->substr(0, 64)), expected);
    // Decryption gets the full 80 bytes, not the 64 compared above: the last block carries the
    // padding that tells how much to strip.
    EXPECT_EQ(crypto::Aes256CbcDecrypt(*cipher, key, iv), plain);
}

TEST(Crypto, Sha256MatchesPublishedVectors) {
    EXPECT_EQ(crypto::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(crypto::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Crypto, RoundTripsOddLengthsAndRejectsBadInput) {
    // The key is exactly 32 bytes and the initialisation vector 16. The refusals further down each
    // change one of these lengths by a byte or more.
    const std::string key(32, 'k'), iv = "0123456789012345";
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 33u, 1000u}) {
        std::string plain(n, '\0');
        // The pattern covers the whole byte range, not only text. In the 1000-byte case i = 219
        // gives 1536, a multiple of 256 and so a zero byte, which would cut the data short if it
        // were handled as a C string.
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<char>(i * 7 + 3);
        auto cipher = crypto::Aes256CbcEncrypt(plain, key, iv);
        ASSERT_TRUE(cipher) << n;
        // Padding adds between 1 and 16 bytes, never none: 15 bytes become 16, 16 become 32, and
        // the empty text still becomes one block of 16.
        EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(crypto::Aes256CbcDecrypt(*cipher, key, iv), plain) << n;
    }
    auto cipher = *crypto::Aes256CbcEncrypt("some save data", key, iv);
    EXPECT_FALSE(crypto::Aes256CbcEncrypt("x", std::string(31, 'k'), iv));
    EXPECT_FALSE(crypto::Aes256CbcEncrypt("x", key, "short"));
    EXPECT_FALSE(crypto::Aes256CbcDecrypt(cipher, std::string(33, 'k'), iv));
    EXPECT_FALSE(crypto::Aes256CbcDecrypt(cipher, key, iv + "x"));
    EXPECT_FALSE(crypto::Aes256CbcDecrypt(cipher.substr(0, 15), key, iv));  // not whole blocks
    std::string tampered = cipher;
    // The 14 characters of "some save data" share a single block with two bytes of padding.
    // Changing one byte of that block garbles all of it on decryption, padding included. Key,
    // vector and text are fixed, so the outcome is the same on each run.
    tampered.back() ^= 0x55;  // the padding no longer checks out
    EXPECT_FALSE(crypto::Aes256CbcDecrypt(tampered, key, iv));
}

// ---------------------------------------------------------------- JSON

TEST(Json, KeepsKeyOrderAndReportsErrorPosition) {
    auto doc = ParseJson(R"({"zeta": 1, "alpha": 2, "mid": 3})", "order.json");
    ASSERT_TRUE(doc);
    // The dump is compact and follows the stored order, so a container that sorted its keys would
    // put "alpha" first and fail here.
    EXPECT_EQ(doc->dump(), R"({"zeta":1,"alpha":2,"mid":3})");

    Log::Clear();
    EXPECT_FALSE(ParseJson("{\n  \"a\": 1,\n  \"b\": tru\n}", "broken.json"));
    ASSERT_FALSE(Log::Pending().empty());
    const LogLine& line = Log::Pending().back();
    EXPECT_EQ(line.level, LogLevel::Error);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    // The column is left open; the next check makes sure the library's own exception tag does not
    // reach the message.
    EXPECT_EQ(line.text.rfind("broken.json: line 3, column ", 0), 0u) << line.text;
    EXPECT_EQ(line.text.find("json.exception"), std::string::npos) << line.text;

    // The offset counts from zero while line and column count from one: offset 4 is the "d", the
    // second character after the line break.
    EXPECT_EQ(PositionOf("ab\ncd", 4).line, 2);
    EXPECT_EQ(PositionOf("ab\ncd", 4).column, 2);
}

// The game's parser builds objects without searching their keys; what it builds is what the
// library's own parser builds: the same values in the same key order, a repeated key keeping
// its first place and its last value, and the same refusals.
TEST(Json, BuildsWhatTheLibraryParserBuilds) {
    const char* documents[] = {
        R"({"zeta": 1, "alpha": {"b": [1, 2.5, "x", null, true, {"q": -3}], "a": {}}, "mid": []})",
        R"({"k": 1, "j": 2, "k": 3, "n": {"x": 1, "x": {"y": 2}}})",
        R"([{"a": 1}, [], [[{"b": 18446744073709551615}]], -9223372036854775808, 1e-300])",
        R"("just a string")",
        "  42  ",
        R"({"\u00e9t\u00e9": "\ud83d\ude00", "": ""})",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        auto ours = ParseJson(text, "same.json");
        ASSERT_TRUE(ours);
        // Comparing the dumps compares key order as well as values. The second document, for
        // example, must come out as {"k":3,"j":2,"n":{"x":{"y":2}}} from both parsers.
        EXPECT_EQ(ours->dump(), Json::parse(text).dump());
    }
    // The inputs cover a trailing comma, a missing colon, an unclosed array, empty text, two
    // values in a row and a number beyond the range of a double. The library's accept is asked
    // too, so the list cannot drift from what it refuses.
    for (const char* broken : {"{\"a\": 1,}", "{\"a\" 1}", "[1, 2", "", "{} {}", "1e400"}) {
        SCOPED_TRACE(broken);
        // Declared inside the loop so that a reason left by the previous input cannot satisfy the
        // check.
        JsonSyntaxError error;
        EXPECT_FALSE(ParseJson(broken, "broken.json", &error));
        EXPECT_FALSE(error.reason.empty());
        EXPECT_FALSE(Json::accept(broken));
    }
}

// ---------------------------------------------------------------- paths and files

// The failure policy decides what a bad value costs; the report names file, path and reason
// the same way under both.
TEST(JsonReader, PolicyDecidesBetweenKeepingTheDefaultAndRejecting) {
    const Json doc = Json::parse(R"({"count": "lots", "size": 2.0, "tint": [1, 0.5], "name": "box"})");
    for (JsonFailure policy : {JsonFailure::KeepDefault, JsonFailure::Reject}) {
        std::vector<JsonProblem> problems;
        JsonReader r("shelf.json", policy, [&](JsonProblem p) { problems.push_back(std::move(p)); });
        // The starting values differ from anything a successful read would leave, so a variable
        // that was wrongly written or wrongly skipped shows up in the comparisons below.
        int32_t count = 7, size = 0;
        glm::vec4 tint(1.f);
        std::string name, missing = "kept";
        EXPECT_FALSE(r.ReadInt(doc, "count", "items[0]", count, true));
        EXPECT_TRUE(r.ReadInt(doc, "size", "items[0]", size, true, 0, 3));  // 2.0 is a whole number
        EXPECT_FALSE(r.ReadColor(doc, "tint", "items[0]", tint, false));
        EXPECT_TRUE(r.ReadString(doc, "name", "items[0]", name, true));
        EXPECT_FALSE(r.ReadString(doc, "label", "items[0]", missing, true));
        EXPECT_EQ(count, 7);
        EXPECT_EQ(size, 2);
        // The array's 0.5 must not have been stored before the read failed: a bad colour leaves
        // the whole vector as it was.
        EXPECT_EQ(tint, glm::vec4(1.f));
        EXPECT_EQ(missing, "kept");
        // Three of the five reads fail, and the problems arrive in the order of the reads: count,
        // tint, label. The indexes below rely on this. The malformed tint is reported even though
        // its last argument is false.
        ASSERT_EQ(problems.size(), 3u);
        const std::string tail = policy == JsonFailure::KeepDefault ? "; keeping the default" : "";
        EXPECT_EQ(problems[0].ToString(),
                  "shelf.json: items[0].count: expected a whole number, found string \"lots\"" + tail);
        EXPECT_EQ(problems[1].where, "items[0].tint");
        EXPECT_EQ(problems[2].message, "missing field (a text)" + tail);
        EXPECT_EQ(r.Rejected(), policy == JsonFailure::Reject);
    }
    // Without a sink the problems are logged; a syntax error names its line and column.
    Log::Clear();
    JsonReader logged("broken.json", JsonFailure::Reject);
    EXPECT_FALSE(logged.Parse("{\n  \"a\": ,\n}"));
    // The unexpected comma follows two spaces, the three characters of "a" with its quotes, a
    // colon and a space, which puts it at column 8.
    EXPECT_TRUE(Log::Contains("broken.json: line 2, column 8: not valid JSON"));
    EXPECT_TRUE(logged.Rejected());
}

TEST(Paths, DataDirComesFromOverrideThenXdgThenHome) {
    TempDir tmp;
    // An override would win over the environment, so it is cleared before the variables are tried.
    Paths::SetDataDir({});
    {
        ScopedEnv xdg("XDG_DATA_HOME", tmp / "xdg");
        EXPECT_EQ(Paths::DataDir(), tmp / "xdg/sprout");
        EXPECT_TRUE(fs::is_directory(tmp / "xdg/sprout"));  // made on first use
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnv home("HOME", tmp / "home");
        EXPECT_EQ(Paths::DataDir(), tmp / "home/.local/share/sprout");
    }
    {
        // Relative values are ignored: the data would follow the folder the game starts in.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/xdg");
        ScopedEnv home("HOME", tmp / "home");
        EXPECT_EQ(Paths::DefaultDataDir(), tmp / "home/.local/share/sprout");
        // Shadows the HOME set two lines up. With both variables relative the result depends on
        // the machine, so the test asks only for an absolute path that contains neither relative
        // value.
        ScopedEnv relative_home("HOME", "relative/home");
        const std::string fallback = Paths::DefaultDataDir();
        EXPECT_TRUE(fallback.starts_with("/")) << fallback;
        EXPECT_EQ(fallback.find("relative"), std::string::npos) << fallback;
    }
    Paths::SetDataDir(tmp / "override");
    EXPECT_EQ(Paths::DataDir(), tmp / "override");
    EXPECT_TRUE(fs::is_directory(tmp / "override"));
    // The override outlives the test, while the folder it names is deleted with tmp.
    Paths::SetDataDir({});
}

TEST(Paths, InDataRefusesAnythingButAPlainName) {
    TempDir tmp;
    Paths::SetDataDir(tmp.path);
    EXPECT_EQ(Paths::InData("game_data.dat"), tmp / "game_data.dat");
    // Two leading dots alone are no reason to refuse: only the exact names "." and ".." are
    // special, and "..hidden" is an ordinary file name.
    EXPECT_EQ(Paths::InData("..hidden"), tmp / "..hidden");
    for (std::string bad : {"", ".", "..", "../x", "a/../b", "/etc/passwd", "a/b", "x/"}) {
        // Cleared on each pass, so the message found below belongs to this name and not to an
        // earlier one.
        Log::Clear();
        EXPECT_EQ(Paths::InData(bad), "") << bad;
        EXPECT_TRUE(Log::Contains("refused data file name")) << bad;
    }
    Paths::SetDataDir({});
}

TEST(Paths, ContentDirOverrideThenEnvironment) {
    Paths::SetContentDir({});
    {
        ScopedEnv env("SPROUT_CONTENT_DIR", "/somewhere/content");
        EXPECT_EQ(Paths::ContentDir(), "/somewhere/content");
        Paths::SetContentDir("/override");
        EXPECT_EQ(Paths::ContentDir(), "/override");
        // Taken away again before the last check, which needs neither override nor variable to be
        // set.
        Paths::SetContentDir({});
    }
    ScopedEnv env("SPROUT_CONTENT_DIR", std::nullopt);
    // With nothing configured, the default must lead to a real content folder, so this check
    // depends on the game's content being present where the tests run.
    EXPECT_TRUE(fs::is_directory(Paths::ContentDir() + "/localization"));
}

TEST(FileIO, WholeFileWritesReplaceAtomically) {
    TempDir tmp;
    const std::string path = tmp / "blob.bin";
    EXPECT_FALSE(ReadWholeFile(path));
    EXPECT_FALSE(FileExists(path));

    // The explicit length keeps the zero byte and what follows it; built from the literal alone,
    // the string would end after "a".
    const std::string bytes("a\0b\xff\n", 5);
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadWholeFile(path), bytes);
    ASSERT_TRUE(WriteWholeFile(path, "shorter"));
    EXPECT_EQ(ReadWholeFile(path), "shorter");
    // Nothing but the file itself is left in the folder: no temporary files behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path), fs::directory_iterator()), 1);

    EXPECT_FALSE(FileExists(tmp.path));  // a folder is not a file
    Log::Clear();
    // The writer does not create missing parent folders: it fails and logs instead.
    EXPECT_FALSE(WriteWholeFile(tmp / "missing/dir/file", "x"));
    EXPECT_TRUE(Log::Contains("cannot write"));

    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(RemoveFile(path));  // already gone
}

// ---------------------------------------------------------------- preferences

class Preferences : public ::testing::Test {
  protected:
    TempDir tmp;
    void SetUp() override {
        // The folder must be switched before Reload, which reads the preferences file from the
        // current data folder.
        Paths::SetDataDir(tmp.path);
        PreferenceStore::Reload();
    }
    // Leave the store empty rather than reading the player's real file.
    void TearDown() override {
        // The order matters: DeleteAll also writes to disk, so it has to run while the data folder
        // is still the temporary one. After the override is cleared it would empty the player's
        // real file.
        PreferenceStore::DeleteAll();
        Paths::SetDataDir({});
    }
};

TEST_F(Preferences, KindsAreSeparateAndPersistAcrossReload) {
    EXPECT_EQ(PreferenceStore::GetInt("missing", 7), 7);
    PreferenceStore::SetInt("maxad_inter", 3);
    PreferenceStore::SetFloat("volume", 0.25f);
    PreferenceStore::SetFloat("whole", 2.0f);
    PreferenceStore::SetString("maxab_experiment_name", "B");
    PreferenceStore::SetString("digits", "3");

    // Another kind than the stored one reads as the default.
    EXPECT_EQ(PreferenceStore::GetString("maxad_inter", "def"), "def");
    EXPECT_EQ(PreferenceStore::GetFloat("maxad_inter", -1.f), -1.f);
    EXPECT_EQ(PreferenceStore::GetInt("volume", -1), -1);
    EXPECT_EQ(PreferenceStore::GetInt("digits", -1), -1);

    PreferenceStore::Reload();  // every Set was written at once
    EXPECT_EQ(PreferenceStore::GetInt("maxad_inter"), 3);
    EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PreferenceStore::GetFloat("whole"), 2.0f);
    EXPECT_EQ(PreferenceStore::GetInt("whole", -1), -1);  // a float stays a float on disk
    EXPECT_EQ(PreferenceStore::GetString("maxab_experiment_name"), "B");
    EXPECT_EQ(PreferenceStore::GetString("digits"), "3");

    // A key changes kind when set as another.
    PreferenceStore::SetString("maxad_inter", "x");
    EXPECT_EQ(PreferenceStore::GetInt("maxad_inter", -1), -1);
    EXPECT_TRUE(PreferenceStore::HasKey("maxad_inter"));
}

TEST_F(Preferences, DeletesPersist) {
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetInt("b", 2);
    PreferenceStore::DeleteKey("a");
    // Reloading drops what is in memory, so the checks see what the deletion left on disk.
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_TRUE(PreferenceStore::HasKey("b"));
    PreferenceStore::DeleteAll();
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
}

TEST_F(Preferences, CorruptOrOddFileStartsEmptyWithAnError) {
    const std::string path = tmp / PreferenceStore::kFileName;
    // Three kinds of damage: JSON that breaks off, valid JSON whose top level is not an object,
    // and text that is not JSON.
    for (std::string text : {"{\"a\": 1,", "[1, 2]", "not json"}) {
        WriteText(path, text);
        Log::Clear();
        PreferenceStore::Reload();
        EXPECT_FALSE(PreferenceStore::HasKey("a")) << text;
        EXPECT_TRUE(Log::Contains("preferences")) << text;
    }
    // Entries of kinds the store does not hold are skipped, the rest kept.
    WriteText(path, R"({"ok": 5, "neg": -2147483648, "flag": true, "big": 2147483648, "txt": "t"})");
    Log::Clear();
    PreferenceStore::Reload();
    EXPECT_EQ(PreferenceStore::GetInt("ok"), 5);
    // The lowest 32-bit integer is spelt as a subtraction because 2147483648 does not fit an int.
    // It is still accepted, while "big", one above the highest value, is skipped.
    EXPECT_EQ(PreferenceStore::GetInt("neg"), -2147483647 - 1);
    EXPECT_EQ(PreferenceStore::GetString("txt"), "t");
    EXPECT_FALSE(PreferenceStore::HasKey("flag"));
    EXPECT_FALSE(PreferenceStore::HasKey("big"));
    EXPECT_TRUE(Log::Contains("\"flag\""));
    // The next change writes a sound file again.
    PreferenceStore::SetInt("n", 1);
    EXPECT_TRUE(ParseJson(*ReadWholeFile(path), path));
}

// ---------------------------------------------------------------- localisation

class Localization : public ::testing::Test {
  protected:
    TempDir tmp;
    void SetUp() override {
        Paths::SetContentDir(tmp.path);
        WriteText(tmp / "localization/en.json", R"({"hello": "Hello", "empty": ""})");
        WriteText(tmp / "localization/fr.json", R"({"hello": "Bonjour"})");
        // The language choice and the loaded table are static and survive from test to test, so
        // both are dropped after the new files are in place.
        LocalizationTable::SetLanguage({});
        LocalizationTable::Clear();
    }
    void TearDown() override {
        Paths::SetContentDir({});
        LocalizationTable::SetLanguage({});
        LocalizationTable::Clear();
    }
};

TEST_F(Localization, FragmentsJoinTheirLanguageAndDuplicatesKeepTheFirst) {
    WriteText(tmp / "localization/en.levels.json", R"({"q1": "Question one", "hello": "Hi again"})");
    WriteText(tmp / "localization/fr.levels.json", R"({"q1": "Question un"})");
    Log::Clear();
    ASSERT_TRUE(LocalizationTable::Load("en"));
    EXPECT_EQ(LocalizationTable::Get("q1"), "Question one");
    // Both English files give "hello"; the text from en.json stays and the fragment's "Hi again"
    // is reported in the log. The fragment's other key is still added.
    EXPECT_EQ(LocalizationTable::Get("hello"), "Hello");
    EXPECT_TRUE(Log::Contains("key \"hello\" is already given by"));
    ASSERT_TRUE(LocalizationTable::Load("fr"));
    EXPECT_EQ(LocalizationTable::Get("q1"), "Question un");
}

TEST_F(Localization, LoadsChosenLanguageAndFallsBackToEnglish) {
    LocalizationTable::SetLanguage("fr");
    ASSERT_TRUE(LocalizationTable::Load());
    EXPECT_EQ(LocalizationTable::LoadedLanguage(), "fr");
    EXPECT_EQ(LocalizationTable::Get("hello"), "Bonjour");
    EXPECT_EQ(LocalizationTable::Get("absent"), std::nullopt);

    LocalizationTable::SetLanguage("de");  // no de.json
    // A language without a file is no failure: Load succeeds with English, and the French texts
    // from the step before are gone.
    ASSERT_TRUE(LocalizationTable::Load());
    EXPECT_EQ(LocalizationTable::LoadedLanguage(), "en");
    EXPECT_EQ(LocalizationTable::Get("hello"), "Hello");
    // An empty text is a value and differs from nullopt, which means the key is not there.
    EXPECT_EQ(LocalizationTable::Get("empty"), "");
    EXPECT_EQ(LocalizationTable::Get("Hello"), std::nullopt);  // keys are exact

    ASSERT_TRUE(LocalizationTable::Load("../../etc/passwd"));  // not a language: English
    EXPECT_EQ(LocalizationTable::LoadedLanguage(), "en");
}

TEST_F(Localization, LanguageFromEnvironment) {
    // LANGUAGE and LC_ALL are unset so that the settings of the machine running the test cannot
    // decide the result. Of the two that remain, LC_MESSAGES wins over LANG.
    ScopedEnv language("LANGUAGE", std::nullopt), all("LC_ALL", std::nullopt), messages("LC_MESSAGES", "fr_FR.UTF-8"),
        lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(LocalizationTable::CurrentLanguage(), "fr");
    EXPECT_EQ(LocalizationTable::Get("hello"), "Bonjour");  // first use loads
    {
        ScopedEnv c("LC_ALL", "C");
        EXPECT_EQ(LocalizationTable::CurrentLanguage(), "en");
    }
    LocalizationTable::SetLanguage("PT");
    // An explicit choice wins over the environment and is put in lower case. It is returned
    // although the folder has no pt.json; the fallback to English belongs to Load.
    EXPECT_EQ(LocalizationTable::CurrentLanguage(), "pt");

    struct Case {
        const char* locale;
        const char* code;
    };
    // A code is the two letters at the front, in lower case, with region, encoding and later list
    // entries cut off. "C", "POSIX" and a longer word such as "english" give an empty code.
    for (auto [locale, code] : std::vector<Case>{
             {"pt_BR.UTF-8", "pt"}, {"EN", "en"}, {"es:en", "es"}, {"C", ""}, {"POSIX", ""}, {"english", ""}, {"", ""}})
        EXPECT_EQ(LocalizationTable::LanguageCode(locale), code) << locale;
}

TEST_F(Localization, AKeyTheLanguageLacksReadsTheEnglishText) {
    WriteText(tmp / "localization/en.app.json", R"({"only_en": "English only"})");
    ASSERT_TRUE(LocalizationTable::Load("fr"));
    EXPECT_EQ(LocalizationTable::Get("hello"), "Bonjour");
    EXPECT_EQ(LocalizationTable::Get("only_en"), "English only");
    // "empty" exists only in English, where its text is empty, so the fallback must return that
    // empty text and not report the key as absent.
    EXPECT_EQ(LocalizationTable::Get("empty"), "");
    EXPECT_EQ(LocalizationTable::ReadLanguage("fr")->count("only_en"), 0u);  // the check sees the gap
    // en.app.json is a fragment of English and must not be listed as a language of its own.
    EXPECT_EQ(LocalizationTable::Languages(), (std::vector<std::string>{"en", "fr"}));
}

TEST_F(Localization, LanguageListIsReadOnlyUnderARealLocale) {
    struct Case {
        const char* language;
        const char* all;
        const char* lang;
        const char* expected;
    };
    // A null entry means the variable is unset. The last row shows that an encoding after "C"
    // changes nothing: "C.UTF-8" in LC_ALL still hides the French LANG.
    for (auto [language, all, lang, expected] : std::vector<Case>{
             {"de:fr:en", nullptr, "en_GB.UTF-8", "fr"},  // no de.json: the next one the game has
             {"fr", "C", "en_GB.UTF-8", "en"},            // "C" wins over everything
             {"fr", nullptr, nullptr, "en"},              // no locale at all
             {"xx:yy", nullptr, "fr_FR.UTF-8", "fr"},     // nothing usable in the list
             {nullptr, "C.UTF-8", "fr_FR.UTF-8", "en"},
         }) {
        // Null is turned into nullopt by hand, because a std::string must not be built from a null
        // pointer. All four variables are set or unset in each row, so nothing leaks in from the
        // machine.
        ScopedEnv l("LANGUAGE", language ? std::optional<std::string>(language) : std::nullopt),
            a("LC_ALL", all ? std::optional<std::string>(all) : std::nullopt), m("LC_MESSAGES", std::nullopt),
            g("LANG", lang ? std::optional<std::string>(lang) : std::nullopt);
        EXPECT_EQ(LocalizationTable::CurrentLanguage(), expected) << (language ? language : "-");
    }
}

TEST_F(Localization, BrokenFileNamesFileAndPosition) {
    WriteText(tmp / "localization/fr.json", "{\n  \"hello\": \"Bonjour\"\n  \"bye\": \"Salut\"\n}");
    Log::Clear();
    // Unlike a missing file, a broken one does not fall back to English: the load fails and the
    // table stays empty.
    EXPECT_FALSE(LocalizationTable::Load("fr"));
    // The position is that of the offending token's last character, as the parser reads it.
    EXPECT_TRUE(Log::Contains(tmp / "localization/fr.json: line 3, column 7:")) << Log::Pending().back().text;
    EXPECT_EQ(LocalizationTable::Size(), 0u);

    WriteText(tmp / "localization/fr.json", R"({"hello": 5})");
    Log::Clear();
    EXPECT_FALSE(LocalizationTable::Load("fr"));
    EXPECT_TRUE(Log::Contains("key \"hello\""));
}

TEST(LocalizationContent, EnglishTableHasFirstExample) {
    // This test uses no fixture, so both the override and the variable are cleared to reach the
    // game's own content.
    Paths::SetContentDir({});
    ScopedEnv env("SPROUT_CONTENT_DIR", std::nullopt);
    ASSERT_TRUE(LocalizationTable::Load("en"));
    EXPECT_EQ(LocalizationTable::Get("FIRST_EXAMPLE"), "Hello from Sprout");
    LocalizationTable::Clear();
}

// ---------------------------------------------------------------- URLs and haptics

TEST(UrlOpener, AcceptsOnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is matched without regard to case, and a user part before the host is allowed.
    // Square brackets let the host contain colons, so "[::1]:80" is a host with port 80, whereas
    // ":80" alone has a port but no host.
    for (auto [url, ok] : std::vector<Case>{
             {"https://example.com/privacy", true},
             {"http://example.com", true},
             {"HTTPS://Example.com:8443/a?b=c#d", true},
             {"https://user@host/x", true},
             {"https://[::1]:80/", true},
             {"https://x.test/?a=1;touch$IFS/tmp/p", true},  // harmless: no shell
             {"file:///etc/passwd", false},
             {"javascript:alert(1)", false},
             {"https://x y", false},
             {"https://x\ny", false},
             {"https://x\ty", false},
             {"-n", false},
             {"", false},
             {"https://", false},
             {"https:///path", false},
             {"https://:80/", false},
             {"https://host:8a/", false},
             {"http:/example.com", false},
             {"ftp://example.com", false},
             {"example.com", false},
         })
        EXPECT_EQ(IsOpenableUrl(url), ok) << url;
}

TEST(UrlOpener, DefaultRecordsOnlyAcceptedUrls) {
    UrlOpener::Install(nullptr);
    // Installing null brings back the default, which the cast shows to be the recording kind.
    auto* rec = dynamic_cast<RecordingUrlOpener*>(&UrlOpener::Instance());
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(UrlOpener::Instance().Open("https://example.com/a"));
    Log::Clear();
    EXPECT_FALSE(UrlOpener::Instance().Open("javascript:alert(1)"));
    EXPECT_TRUE(Log::Contains("refused to open"));
    // Comparing the whole list proves two things: the refused address was not recorded, and the
    // recorder held nothing from earlier tests.
    EXPECT_EQ(rec->Opened(), std::vector<std::string>{"https://example.com/a"});
}

// A refusal names the real reason, not only the scheme rule.
TEST(UrlOpener, RefusalsSayWhy) {
    UrlOpener::Install(nullptr);
    for (auto [url, why] : std::vector<std::pair<std::string, std::string>>{
             {"ftp://example.com", "only http and https addresses are opened"},
             {"http://exa mple.com", "the address holds a space or a control character"},
             {"https:///path", "the address has no host"},
             {"https://host:8a/", "the address's port is not a number"},
             {"http://[::1/", "the address's host has no closing ']'"},
         }) {
        Log::Clear();
        EXPECT_FALSE(UrlOpener::Instance().Open(url));
        EXPECT_TRUE(Log::Contains("refused to open \"" + url + "\": " + why)) << url;
    }
}

TEST(UrlOpener, DesktopPassesTheUrlAsOneArgumentAndReapsTheChild) {
    Time::Reset();
    Engine engine;
    TempDir tmp;
    // A stand-in xdg-open that records its arguments, one per line.
    const std::string script = tmp / "xdg-open";
    // The quoted "$@" keeps each argument whole, so an address split into two would give two
    // lines. The output goes next to the script itself, and each run overwrites the file.
    WriteText(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
    fs::permissions(script, fs::perms::owner_all);
    ScopedEnv path("PATH", tmp.path + ":/usr/bin:/bin");

    DesktopUrlOpener opener;
    // A shell would act on the semicolon, $IFS, ampersand and backquotes; the recorded argument
    // must show them unchanged.
    const std::string url = "https://x.test/?a=1;touch$IFS/tmp/p&b=`id`";
    ASSERT_TRUE(opener.Open(url));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("-n"));
    // A bounded wait: at most 300 frames with 2 ms pauses, a little over half a second. A child
    // that never ends makes the next check fail instead of hanging the run, and the script's
    // output is read only after the wait.
    for (int i = 0; i < 300 && DesktopUrlOpener::RunningChildren() > 0; ++i) {
        engine.RunFrames(1);
        usleep(2000);
    }
    EXPECT_EQ(DesktopUrlOpener::RunningChildren(), 0u);
    EXPECT_EQ(ReadWholeFile(tmp / "args"), url + "\n");
}

TEST(Haptics, DesktopLogsAndCounts) {
    Haptics::Install(nullptr);
    auto* h = dynamic_cast<DesktopHaptics*>(&Haptics::Instance());
    ASSERT_NE(h, nullptr);
    Log::Clear();
    Haptics::Instance().Vibrate();
    Haptics::Instance().Vibrate();
    EXPECT_EQ(h->Count(), 2);
    // Stops the test here if lines are missing, since the checks below index into the list.
    ASSERT_EQ(Log::Pending().size(), 2u);
    EXPECT_EQ(Log::Pending()[0].text, "Haptics: vibrate");
    EXPECT_EQ(Log::Pending()[0].level, LogLevel::Info);
}

// ---------------------------------------------------------------- asset loader

class AssetLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        AssetLoader::Reset();
        // The factory receives the full address, and substr(5) removes "gift/", so "gift/BALL"
        // creates an object named "BALL".
        AssetLoader::RegisterFactory(
            "gift/", [](std::string_view address) { return Object::Create(std::string(address.substr(5))); });
        // This address also begins with "gift/", so the more exact entry has to win; otherwise the
        // general factory would create an object named "broken" and the failure test would not get
        // its null.
        AssetLoader::RegisterFactory("gift/broken", [](std::string_view) -> Object* { return nullptr; });
    }
    void TearDown() override { AssetLoader::Reset(); }
    // Members are built before SetUp and destroyed after TearDown, so the engine exists during
    // both resets of the loader.
    Engine engine;
};

TEST_F(AssetLoading, CompletesInALaterFrameNeverInsideTheCall) {
    std::vector<std::pair<uint64_t, Object*>> done;
    Object* parent = Object::Create("place");
    AssetLoader::LoadAsync(
        "gift/BALL",
        [&](Object* o) {
            done.push_back({Time::frameCount, o});
        },
        parent);
    // The callback must not run inside LoadAsync, so callers can finish their own setup before the
    // answer comes.
    EXPECT_TRUE(done.empty());
    engine.RunFrames(1);
    ASSERT_EQ(done.size(), 1u);
    ASSERT_NE(done[0].second, nullptr);
    EXPECT_EQ(done[0].second->name(), "BALL");
    EXPECT_EQ(done[0].second->parent(), parent);

    // Asked for during an update: answered in the next frame, not the same one.
    struct Requester : Behaviour<Requester> {
        std::vector<std::pair<uint64_t, Object*>>* out;
        bool asked = false;
        void Update() override {
            // Update runs each frame, so the flag limits this to one request. The frame number is
            // captured when asking, and the callback stores the difference, which makes the
            // expected result 1 whatever the absolute count is.
            if (asked) return;
            asked = true;
            uint64_t frame = Time::frameCount;
            AssetLoader::LoadAsync("gift/TRAIN", [this, frame](Object* o) {
                out->push_back({Time::frameCount - frame, o});
            });
        }
    };
    done.clear();
    // The output pointer is set before the next frame runs, so it is in place when Update makes
    // the request.
    Object::Create("requester")->AddComponent<Requester>()->out = &done;
    engine.RunFrames(1);
    EXPECT_TRUE(done.empty());
    engine.RunFrames(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].first, 1u);
    ASSERT_NE(done[0].second, nullptr);

    Object* made = done[0].second;
    // The token is taken before the release because made may dangle afterwards; expired() tells
    // whether the object is gone without touching it.
    auto life = made->LifeToken();
    AssetLoader::Release(made);
    engine.RunFrames(1);
    EXPECT_TRUE(life.expired());
}

TEST_F(AssetLoading, FailuresCompleteWithNullAndALogLine) {
    std::vector<Object*> done;
    auto record = [&](Object* o) { done.push_back(o); };
    Object* parent = Object::Create("doomed");
    Log::Clear();
    AssetLoader::LoadAsync("hat/UNKNOWN", record);
    AssetLoader::LoadAsync("gift/broken", record);
    AssetLoader::LoadAsync("gift/CAR", record, parent);
    // Destroyed after the request but before the frame that would answer it. The callback still
    // runs, with null, so a caller waiting for its answer is not left hanging.
    Object::Destroy(parent);
    engine.RunFrames(1);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done, (std::vector<Object*>{nullptr, nullptr, nullptr}));
    EXPECT_TRUE(Log::Contains("\"hat/UNKNOWN\": no such address"));
    EXPECT_TRUE(Log::Contains("\"gift/broken\": could not be created"));
    EXPECT_TRUE(Log::Contains("\"gift/CAR\": its parent was destroyed"));
}
