// Hostile files, bad settings and garbage input, each met the way a player or a packager meets
// it: the `sprout` binary started on a prepared data or content folder, or driven by its
// headless commands. None may crash the game or cost the player's save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriverHarness.h"
#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/Crypto.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"
#include "platform/ui/Label.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exit_code = -1;
    std::vector<std::string> answers;  // stdout, a line each
    std::string errors;                // stderr
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << p;
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class HostileInput : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("sprout_hostile_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(data_dir());
        Paths::SetDataDir(data_dir().string());
        ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
    }
    void TearDown() override {
        Paths::SetDataDir("");
        fs::remove_all(dir_);
    }

    fs::path data_dir() const { return dir_ / "data"; }
    fs::path save_path() const { return data_dir() / "game_data.dat"; }
    std::string Encrypt(std::string_view text) const {
        return *crypto::Aes256CbcEncrypt(text, Settings::Current().save_key, Settings::Current().save_iv);
    }
    // A save the player would not want to lose.
    std::string WriteGoodSave() {
        SaveDataManager m;
        m.save_data.coin_count = 777;
        m.save_data.current_level_index = 5;
        EXPECT_TRUE(m.saveGame());
        return ReadText(save_path());
    }
    std::vector<fs::path> DataFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(data_dir())) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> out;
        for (const auto& f : DataFiles())
            if (f.string().rfind("game_data.dat.damaged-", 0) == 0) out.push_back(data_dir() / f);
        return out;
    }
    // A copy of the shipped content to break.
    fs::path CopyContent() {
        const fs::path content = dir_ / "content";
        fs::copy(fs::path(SPROUT_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        return content;
    }

    // Runs the game binary headless on the data folder with `commands` on its input.
    Outcome Run(const std::string& commands, const std::string& args = "", const std::string& env = "") {
        const fs::path in = dir_ / "commands.txt", out = dir_ / "out.txt", err = dir_ / "err.txt";
        WriteText(in, commands);
        const std::string cmd = "env " + env + " " + std::string(SPROUT_BINARY_DIR) + "/sprout --headless --quiet" +
                                " --data-dir " + data_dir().string() + " " + args + " < " + in.string() + " > " +
                                out.string() + " 2> " + err.string();
        const int status = std::system(cmd.c_str());
        Outcome o;
        o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::istringstream lines(ReadText(out));
        for (std::string line; std::getline(lines, line);) o.answers.push_back(line);
        o.errors = ReadText(err);
        return o;
    }
    // Every answer is one line of valid JSON; the parsed answers.
    static std::vector<Json> Answers(const Outcome& o) {
        std::vector<Json> out;
        for (const auto& line : o.answers) {
            auto j = ParseJson(line, "answer");
            EXPECT_TRUE(j && j->is_object()) << line;
            out.push_back(j ? *j : Json());
        }
        return out;
    }

    fs::path dir_;
};

// One malformed value, in the environment or the file, refuses the start with exit code 2 and
// the reason, and the save on disk is neither read nor touched.
TEST_F(HostileInput, InvalidSettingsRefuseTheStartAndLeaveTheSaveAlone) {
    const std::string good = WriteGoodSave();
    WriteText(dir_ / "deep_settings.json", "{\"ads\": " + Nested(100000) + "}");
    struct Case {
        const char* env;
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"SPROUT_SAVE_KEY=0123456789012345678901234567890", "", "save_key: must be exactly 32 characters (has 31)"},
        {"SPROUT_SAVE_KEY=012345678901234567890123456789012", "", "save_key: must be exactly 32 characters (has 33)"},
        {"SPROUT_SAVE_KEY=", "", "save_key: must be exactly 32 characters (has 0)"},
        {"SPROUT_SAVE_IV=31415926535897x3", "", "save_iv: must be decimal digits only"},
        {"SPROUT_ADS='[1]'", "", "ads (from SPROUT_ADS): must be a JSON object"},
        {"SPROUT_DEBUG_PASSWORD_SHA256=zz", "", "debug_password_sha256: must be hexadecimal digits"},
        {"", "--settings " + (dir_ / "deep_settings.json").string(), "nested more than 128 levels deep"},
        {"", "--settings /dev/zero", "larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + c.args);
        const Outcome o = Run("save\nquit\n", c.args, c.env);
        EXPECT_EQ(o.exit_code, 2);
        EXPECT_NE(o.errors.find(c.says), std::string::npos) << o.errors;
        EXPECT_TRUE(o.answers.empty()) << "the game must not have started";
        EXPECT_EQ(ReadText(save_path()), good);
        EXPECT_EQ(DataFiles(), std::vector<fs::path>{"game_data.dat"});
    }
}

// A save that holds deep nesting or bytes that are not UTF-8 is damaged: it is kept aside byte
// for byte, the game starts fresh, and every driver answer (the log quoting the parse error
// too) is valid JSON.
TEST_F(HostileInput, DamagedSavesAreKeptAsideAndTheGameStartsFresh) {
    const std::string deep_member = "{\"coin_count\": 5, \"saved_rooms\": " + Nested(100000) + "}";
    const std::string cases[] = {Nested(100000), deep_member, "{\"coin_count\": 5, \"\xff\xfe\": 1}"};
    for (const auto& plain : cases) {
        SCOPED_TRACE(plain.substr(0, 40));
        for (const auto& f : DataFiles()) fs::remove_all(data_dir() / f);
        const std::string bytes = Encrypt(plain);
        WriteText(save_path(), bytes);
        const Outcome o = Run("frames 2\nsave\nlog\nquit\n");
        ASSERT_EQ(o.exit_code, 0) << o.errors;
        const auto answers = Answers(o);
        ASSERT_EQ(answers.size(), 4u);
        EXPECT_EQ(answers[1]["record"]["coin_count"], 100) << "a new record";
        EXPECT_TRUE(answers[2]["ok"].get<bool>());
        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadText(kept[0]), bytes);
    }
}

// `--save` with a file that cannot be a save refuses the start and leaves the player's save.
TEST_F(HostileInput, AnUnusableStartingSaveChangesNothing) {
    const std::string good = WriteGoodSave();
    WriteText(dir_ / "deep.json", "{\"saved_rooms\": " + Nested(100000) + "}");
    WriteText(dir_ / "deep.dat", Encrypt(Nested(100000)));
    for (const std::string& file :
         {std::string("/dev/zero"), (dir_ / "deep.json").string(), (dir_ / "deep.dat").string()}) {
        SCOPED_TRACE(file);
        const Outcome o = Run("quit\n", "--save " + file);
        EXPECT_EQ(o.exit_code, 2);
        EXPECT_NE(o.errors.find("cannot start from " + file), std::string::npos) << o.errors;
        EXPECT_EQ(ReadText(save_path()), good);
        EXPECT_EQ(DataFiles(), std::vector<fs::path>{"game_data.dat"});
    }
}

// A saved negative coin count reads as none, so no purchase can wrap it around.
TEST_F(HostileInput, ANegativeSavedCoinCountReadsAsNone) {
    WriteText(dir_ / "debt.json", R"({"coin_count": -2147483648})");
    const auto answers = Answers(Run("frames 2\nsave\nquit\n", "--save " + (dir_ / "debt.json").string()));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[1]["record"]["coin_count"], 0);
}

TEST_F(HostileInput, DriverAnswersAreValidJsonAndNumbersStayInRange) {
    const Outcome o = Run("\xff\nscene\nframes 1e10\nframes 2147483648\nstep 1e300\nframes 3\ntype \"\xc3\" x\nquit\n");
    ASSERT_EQ(o.exit_code, 0) << o.errors;
    const auto a = Answers(o);
    ASSERT_EQ(a.size(), 8u);
    EXPECT_FALSE(a[0]["ok"].get<bool>());
    EXPECT_NE(a[0]["error"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << "U+FFFD in place";
    EXPECT_TRUE(a[1]["ok"].get<bool>());
    for (int i : {2, 3, 4}) {
        EXPECT_FALSE(a[i]["ok"].get<bool>()) << a[i].dump();
        EXPECT_NE(a[i]["error"].get<std::string>().find("out of range"), std::string::npos) << a[i].dump();
    }
    EXPECT_TRUE(a[5]["ok"].get<bool>());
    EXPECT_EQ(a[5]["frame"], 3) << "the refused commands ran nothing";
    EXPECT_FALSE(a[6]["ok"].get<bool>());
}

// Broken content stops the start with exit code 3 naming the file and the place.
TEST_F(HostileInput, BrokenContentStopsTheStartNamingFileAndPlace) {
    struct Case {
        const char* file;  // below content/; "" removes it
        std::string text;
        const char* says;
        bool remove = false;
    };
    const Case cases[] = {
        {"ui/window_animator.json", R"({"default": 5, "states": [{"name": "closed"}]})",
         "ui/window_animator.json: default: expected a text, found a number"},
        {"ui/window_animator.json", R"({"states": [{"name": "closed", "length": "closed"}]})",
         "ui/window_animator.json: states[0].length: expected a number, found a text"},
        {"ui/curtain_animator.json", "", "ui/curtain_animator.json: cannot read the animator controller: missing",
         true},
        {"characters/child_face.animator.json", "{\"states\": " + Nested(1000) + "}",
         "characters/child_face.animator.json: nested more than 128 levels deep"},
        {"levels/level_3.json", Nested(100000), "levels/level_3.json: line 1, column 129: not valid JSON: nested"},
        {"catalogues/skins.json", "{\n  \"items\": [,]\n}", "catalogues/skins.json: line 2, column 13: not valid JSON"},
        {"gifts/gifts.json", "{\"groups\": }", "gifts/gifts.json: line 1, column 12: not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        fs::remove_all(dir_ / "content");
        const fs::path content = CopyContent();
        if (c.remove)
            fs::remove(content / c.file);
        else
            WriteText(content / c.file, c.text);
        const Outcome o = Run("quit\n", "--content-dir " + content.string());
        EXPECT_EQ(o.exit_code, 3);
        EXPECT_NE(o.errors.find(c.says), std::string::npos) << o.errors;
    }
    // A missing level list is said once, not also as a file that is not JSON.
    fs::remove_all(dir_ / "content");
    const fs::path content = CopyContent();
    fs::remove(content / "levels/levels.json");
    const Outcome o = Run("quit\n", "--content-dir " + content.string());
    EXPECT_EQ(o.exit_code, 3);
    EXPECT_NE(o.errors.find("levels/levels.json: cannot read the file"), std::string::npos) << o.errors;
    EXPECT_EQ(o.errors.find("levels/levels.json: line"), std::string::npos) << o.errors;
}

// Going home saves; a save that was there but could not be read (an I/O error, or larger than
// any save) is kept aside, exactly as it was, before that first write.
TEST_F(HostileInput, AnUnreadSaveIsKeptAsideBeforeTheFirstWrite) {
    const std::string go_home = "step 8\ntap level_0:Canvas/HomeButton\nstep 3\nsave_file\nquit\n";
    // Reading /proc/self/mem at its start fails with EIO: a save on a failing disk.
    fs::create_symlink("/proc/self/mem", save_path());
    Outcome o = Run(go_home);
    ASSERT_EQ(o.exit_code, 0) << o.errors;
    auto answers = Answers(o);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_TRUE(answers[1]["ok"].get<bool>()) << answers[1].dump();
    EXPECT_TRUE(answers[3]["ok"].get<bool>()) << "the new save was written";
    auto kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(kept[0]));
    EXPECT_EQ(fs::read_symlink(kept[0]), "/proc/self/mem");

    for (const auto& f : DataFiles()) fs::remove_all(data_dir() / f);
    const std::string big(kMaxReadBytes + 1, 'x');
    WriteText(save_path(), big);
    o = Run(go_home);
    ASSERT_EQ(o.exit_code, 0) << o.errors;
    answers = Answers(o);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_TRUE(answers[3]["ok"].get<bool>());
    kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadText(kept[0]) == big);
}

// A killed write leaves a temporary beside the save; the next start removes the game's own old
// ones and nothing else. Analytics files hold the player's id: only the player may read them.
TEST_F(HostileInput, StaleTemporariesGoAndAnalyticsFilesArePrivate) {
    const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name :
         {".game_data.dat.AbC123", ".game_data.dat.XyZ789", ".game_data.dat.toolong1", ".other.AbC123"})
        WriteText(data_dir() / name, "partial");
    for (const char* name : {".game_data.dat.AbC123", ".game_data.dat.toolong1", ".other.AbC123"})
        fs::last_write_time(data_dir() / name, hour_ago);
    fs::create_directories(data_dir() / "outbox");
    WriteText(data_dir() / "outbox/product_analytics.jsonl", "");
    fs::permissions(data_dir() / "outbox/product_analytics.jsonl", fs::perms(0644));

    ASSERT_EQ(Run("step 2\nquit\n").exit_code, 0);
    EXPECT_FALSE(fs::exists(data_dir() / ".game_data.dat.AbC123"));
    EXPECT_TRUE(fs::exists(data_dir() / ".game_data.dat.XyZ789")) << "a write in progress elsewhere";
    EXPECT_TRUE(fs::exists(data_dir() / ".game_data.dat.toolong1")) << "not a name the game makes";
    EXPECT_TRUE(fs::exists(data_dir() / ".other.AbC123"));
    int files = 0;
    for (const auto& e : fs::directory_iterator(data_dir() / "outbox")) {
        struct stat st {};
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
        ++files;
    }
    EXPECT_GE(files, 3);
}

// The window after a failed save says what happened, also when the save cannot be encrypted.
class SaveFailureWindow : public GameDriverHarness {
  protected:
    SaveFailureWindow() : GameDriverHarness("sprout_save_failure_") {}
    void TearDown() override {
        Settings::LoadFrom(Settings::DefaultPath());
        GameDriverHarness::TearDown();
    }
    // Plays into the first level, breaks saving with `spoil`, goes home (which saves) and gives
    // the text of the error window it opened.
    std::string BodyAfterGoingHome(const std::function<void()>& spoil) {
        for (int i = 0; i < 120 && Run("scene")["active"] != "level_0"; ++i) Run("step 0.25");
        EXPECT_EQ(Run("scene")["active"], "level_0");
        Run("step 6");
        spoil();
        EXPECT_TRUE(Run("tap level_0:Canvas/HomeButton")["ok"].get<bool>());
        Run("step 3");
        Object* window = engine_.FindObject("GlobalSystems/GlobalCanvas/ErrorWindow");
        if (!window || !window->activeInHierarchy()) return "";
        return window->Find("Panel/Body")->GetComponent<Label>()->text;
    }
};

TEST_F(SaveFailureWindow, SaysTheFolderIsMissing) {
    // A file stands where the data folder should be.
    const std::string body = BodyAfterGoingHome([&] {
        WriteText(data_dir_ + "/not_a_folder", "x");
        Paths::SetDataDir(data_dir_ + "/not_a_folder");
    });
    EXPECT_EQ(body, "Your progress could not be saved: the game's folder is missing or is not a folder.");
}

TEST_F(SaveFailureWindow, SaysTheSettingsCannotEncrypt) {
    const std::string body = BodyAfterGoingHome([] {
        Settings s = Settings::Current();
        s.save_key.clear();
        Settings::Set(s);
    });
    EXPECT_EQ(body, "Your progress could not be saved: the game's save settings are not valid.");
}

}  // namespace
}  // namespace sprout
