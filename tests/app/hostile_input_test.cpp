// Hostile files, bad settings and garbage input, each met the way a player or a packager meets
// it: the `sprout` binary started on a prepared data or content folder, or driven by its
// headless commands. None may crash the game or cost the player's save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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

    // The texts of the log lines the `log` commands of a run answered, a line each.
    static std::string Logged(const Outcome& o) {
        std::string text;
        for (const Json& answer : Answers(o))
            if (answer.contains("lines"))
                for (const Json& line : answer["lines"]) text += line.value("text", "") + "\n";
        return text;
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
        {"", "--settings /dev/zero", "it is a device, not a regular file"},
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
         "ui/window_animator.json: default: expected a text, found number 5"},
        {"ui/window_animator.json", R"({"states": [{"name": "closed", "length": "closed"}]})",
         "ui/window_animator.json: states[0].length: expected a number from 0 to 3600, found string \"closed\""},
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

// One bad value in an authored record (a layout, a style, an animator, the gift table, the rig) stops the
// start with exit code 3, named "file: key path: reason".
TEST_F(HostileInput, ABadValueInAContentRecordIsNamedByFileAndKeyPath) {
    struct Case {
        const char* file;     // below content/
        const char* pointer;  // the value replaced, as a JSON pointer
        Json value;
        const char* says;
    };
    const Case cases[] = {
        {"ui/home_layout.json", "/overview_camera/ortho_size", 0,
         "ui/home_layout.json: overview_camera.ortho_size: expected a number more than 0, found number 0"},
        {"ui/home_layout.json", "/slots/2/category", "SOFA",
         "ui/home_layout.json: slots[2].category: unknown PlaceableObjectCategory value \"SOFA\""},
        {"ui/home_layout.json", "/gift_places/per_row", 2.5,
         "ui/home_layout.json: gift_places.per_row: expected a whole number of 1 or more, found number 2.5"},
        {"ui/level_layout.json", "/question_panel/three/2", Json(),
         "ui/level_layout.json: question_panel.three[2]: expected an object, found null"},
        {"ui/level_layout.json", "/question_panel/side", Json::parse(R"([{"anchor": [0.5, 0.5], "size": [475, 300]}])"),
         "ui/level_layout.json: question_panel.side: must hold 2 rects, holds 1"},
        {"ui/level_layout.json", "/birthday/next_button/size", Json::parse("[380]"),
         "ui/level_layout.json: birthday.next_button.size: expected [x, y], found array [380]"},
        {"ui/shape_styles.json", "/panel/outline_color", "plum",
         "ui/shape_styles.json: panel.outline_color: expected a colour like \"#4a3b52\""},
        {"ui/button_styles.json", "/green/corner_radius", -3,
         "ui/button_styles.json: green.corner_radius: expected a number of 0 or more, found number -3"},
        {"ui/button_styles.json", "/green/tint_buton", true,
         "ui/button_styles.json: green.tint_buton: unknown field; the fields here are normal_holder_position"},
        {"gifts/gifts.json", "/boy_gift_lists/0/giftGroups/3/normal", "PONY",
         "gifts/gifts.json: boy_gift_lists[0].giftGroups[3].normal: unknown GiftID value \"PONY\""},
        {"ui/window_animator.json", "/transitions/1/trigger", "",
         "ui/window_animator.json: transitions[1].trigger: expected a text that is not empty, found string \"\""},
        {"characters/rig.json", "/boy/teen/head_pivot_scale", 0,
         "characters/rig.json: boy.teen.head_pivot_scale: expected a number more than 0, found number 0"},
        {"characters/rig.json", "/boy/baby/eye_positions", Json::parse("[[0.1, 2.2]]"),
         "characters/rig.json: boy.baby.eye_positions: must hold two points, holds 1"},
        {"characters/rig.json", "/boy/hats/0/object_id", "HAT_TOP",
         "characters/rig.json: boy.hats[0].object_id: unknown PlaceableObjectID value \"HAT_TOP\""},
        {"gifts/gifts.json", "/boy_gift_lists/0/giftGroups/3/age", 4,
         "gifts/gifts.json: boy_gift_lists[0].giftGroups[3].age: must be 3, its place in the list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        fs::remove_all(dir_ / "content");
        const fs::path content = CopyContent();
        Json doc = Json::parse(ReadText(content / c.file));
        doc[Json::json_pointer(c.pointer)] = c.value;
        WriteText(content / c.file, doc.dump(2));
        const Outcome o = Run("quit\n", "--content-dir " + content.string());
        EXPECT_EQ(o.exit_code, 3);
        EXPECT_NE(o.errors.find(c.says), std::string::npos) << o.errors;
    }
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

// A game started in the background on the data folder, fed commands one at a time.
class RunningGame {
  public:
    RunningGame(const fs::path& data_dir, const fs::path& out) : out_(out) {
        const std::string cmd = std::string(SPROUT_BINARY_DIR) + "/sprout --headless --data-dir " + data_dir.string() +
                                " > " + out.string() + " 2> " + out.string() + ".err";
        pipe_ = popen(cmd.c_str(), "w");
    }
    ~RunningGame() {
        if (pipe_) Close();
    }
    // Sends one command and waits (up to a minute) for its answer.
    Json Send(const std::string& line) {
        std::fputs((line + "\n").c_str(), pipe_);
        std::fflush(pipe_);
        ++sent_;
        for (int i = 0; i < 6000; ++i) {
            std::istringstream lines(ReadText(out_));
            std::vector<std::string> answers;
            for (std::string l; std::getline(lines, l);) answers.push_back(l);
            if (answers.size() >= sent_) return Json::parse(answers[sent_ - 1]);
            ::usleep(10000);
        }
        ADD_FAILURE() << "no answer to " << line;
        return Json();
    }
    int Close() {
        std::fputs("quit\n", pipe_);
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const { return ReadText(out_.string() + ".err"); }

  private:
    FILE* pipe_ = nullptr;
    fs::path out_;
    size_t sent_ = 0;
};

// Every file of the folder, name and bytes (links by where they point).
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_symlink())
            files[e.path().string()] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            files[e.path().string()] = ReadText(e.path());
    }
    return files;
}

// A second game on a data folder in use, whichever way it is started, says so, exits 2 and
// leaves the folder as it was; once the first one has ended the folder is free again.
TEST_F(HostileInput, OneGameAtATimeOnADataFolder) {
    RunningGame first(data_dir(), dir_ / "first.txt");
    ASSERT_TRUE(first.Send("wait_until tappable level_0:Canvas/HomeButton")["ok"].get<bool>());
    ASSERT_TRUE(first.Send("tap level_0:Canvas/HomeButton")["ok"].get<bool>());
    ASSERT_TRUE(first.Send("wait_until scene baby_room")["ok"].get<bool>());
    const auto before = Snapshot(data_dir());
    ASSERT_TRUE(before.count(save_path().string()));
    const std::string dir = " --data-dir " + data_dir().string();
    const std::string sprout = std::string(SPROUT_BINARY_DIR) + "/sprout";
    for (const std::string& start :
         {sprout + " --headless" + dir, sprout + " --autoplay careful --lives 1" + dir,
          "SDL_VIDEODRIVER=offscreen " + sprout + " --frames 5 --screenshot " + (dir_ / "shot.png").string() + dir}) {
        SCOPED_TRACE(start);
        const std::string cmd = start + " < /dev/null > /dev/null 2> " + (dir_ / "second.err").string();
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
        EXPECT_NE(
            ReadText(dir_ / "second.err").find("another Sprout game is using the data folder " + data_dir().string()),
            std::string::npos)
            << ReadText(dir_ / "second.err");
        EXPECT_EQ(Snapshot(data_dir()), before);
    }
    EXPECT_TRUE(first.Send("ui")["ok"].get<bool>()) << "the first game plays on";
    EXPECT_EQ(first.Close(), 0);
    EXPECT_EQ(Run("quit\n").exit_code, 0) << "free again";
}

// A save file another program changed while the game ran (a second game of an older build,
// a copy put there by hand) is not lost at the game's next save: it is kept aside, and the log
// says so. Here the game waits at home while the other's progress lands, then the vibration
// switch saves.
TEST_F(HostileInput, ASaveChangedOnDiskIsKeptAsideBeforeTheNextWrite) {
    RunningGame game(data_dir(), dir_ / "game.txt");
    const std::string options = "baby_room:HomeCanvas/OptionsMenu/Panel/HapticsToggle";
    for (const std::string& line :
         {std::string("wait_until tappable level_0:Canvas/HomeButton"), std::string("tap level_0:Canvas/HomeButton"),
          std::string("wait_until tappable baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton"),
          std::string("tap baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton"), "wait_until tappable " + options})
        ASSERT_TRUE(game.Send(line)["ok"].get<bool>()) << line;
    const std::string theirs = WriteGoodSave();  // the other game's progress: level 5, 777 coins
    ASSERT_TRUE(game.Send("tap " + options)["ok"].get<bool>());
    EXPECT_EQ(game.Send("save_file")["record"]["coin_count"], game.Send("save")["record"]["coin_count"]);
    EXPECT_EQ(game.Close(), 0);
    std::vector<fs::path> newer;
    for (const auto& f : DataFiles())
        if (f.string().starts_with("game_data.dat.newer-")) newer.push_back(f);
    ASSERT_EQ(newer.size(), 1u) << game.Errors();
    EXPECT_EQ(ReadText(data_dir() / newer[0]), theirs);
    EXPECT_NE(game.Errors().find("changed on disk since this game read it"), std::string::npos) << game.Errors();
    EXPECT_NE(game.Errors().find("the newer save file was kept as " + (data_dir() / newer[0]).string()),
              std::string::npos);
}

// Past a file size limit (a full disk for the game) the outboxes keep whole lines: the append
// that does not fit is cut back, and the next run appends after the last whole line.
TEST_F(HostileInput, OutboxesKeepWholeLinesWhenTheDiskFills) {
    const std::string play = "ad_fill interstitial 0\nwait_until tappable " +
                             std::string("level_0:Canvas/QuestionPanel/Panel/Answers/Answer0\n") +
                             "tap level_0:Canvas/QuestionPanel/Panel/Answers/Answer0\nstep 12\nlog\nquit\n";
    // RLIMIT_FSIZE in a child: no privileges, no small file system needed. The answers go
    // through a pipe, which the limit does not bound.
    WriteText(dir_ / "play.txt", play);
    const std::string cmd = "prlimit --fsize=1200 -- " + std::string(SPROUT_BINARY_DIR) +
                            "/sprout --headless --quiet --data-dir " + data_dir().string() + " < " +
                            (dir_ / "play.txt").string() + " 2>/dev/null | cat > " + (dir_ / "answers.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Outcome full;
    std::istringstream lines(ReadText(dir_ / "answers.txt"));
    for (std::string line; std::getline(lines, line);) full.answers.push_back(line);
    ASSERT_EQ(full.answers.size(), 6u) << "every command answered, up to quit";
    const fs::path outbox = data_dir() / "outbox/product_analytics.jsonl";
    ASSERT_LT(fs::file_size(outbox), 1200u);
    EXPECT_NE(Logged(full).find("Analytics: cannot write to " + outbox.string() + ": File too large"),
              std::string::npos)
        << Logged(full);
    auto whole_lines = [](const std::string& text) {
        if (!text.empty() && text.back() != '\n') return false;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (!ParseJson(line, "outbox line")) return false;
        return true;
    };
    const std::string after_full = ReadText(outbox);
    EXPECT_GT(after_full.size(), 0u);
    EXPECT_TRUE(whole_lines(after_full)) << after_full;
    // A torn line from elsewhere (a game killed mid-write) is cut off before the next append.
    WriteText(outbox, after_full + "{\"time\":\"2027-01-01T00:00:00Z\",\"serv");
    ASSERT_EQ(Run("step 3\nquit\n").exit_code, 0);
    const std::string next = ReadText(outbox);
    EXPECT_TRUE(next.starts_with(after_full));
    EXPECT_GT(next.size(), after_full.size());
    EXPECT_TRUE(whole_lines(next)) << next;
}

// Saves, settings and starting saves must be regular files: a FIFO or a device is refused with
// the reason at once, never waited on.
TEST_F(HostileInput, AFifoOrADeviceIsRefusedNotWaitedOn) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"--save " + fifo.string(), "it is a FIFO (named pipe), not a regular file"},
        {"--settings " + fifo.string(), "it is a FIFO (named pipe), not a regular file"},
        {"--save /dev/null", "it is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = Run("quit\n", c.args, "timeout 60");
        EXPECT_EQ(o.exit_code, 2) << o.errors;
        EXPECT_NE(o.errors.find(c.says), std::string::npos) << o.errors;
    }
    // A FIFO where the save belongs is not read, and is kept aside before the first save.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(save_path().c_str(), 0600), 0);
    const Outcome o =
        Run("wait_until tappable level_0:Canvas/HomeButton\ntap level_0:Canvas/HomeButton\nwait_until scene "
            "baby_room\nquit\n",
            "", "timeout 60");
    ASSERT_EQ(o.exit_code, 0) << o.errors;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save_path())));
    ASSERT_EQ(KeptAside().size(), 1u);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(KeptAside()[0])));
}

// A save file that is a link is written through to its target (the link stays); a link to
// nothing is not replaced. An outbox that is a link is never written through.
TEST_F(HostileInput, LinksInTheDataFolder) {
    const std::string go_home =
        "wait_until tappable level_0:Canvas/HomeButton\ntap level_0:Canvas/HomeButton\nwait_until scene "
        "baby_room\nsave\nlog\nquit\n";
    const fs::path elsewhere = dir_ / "synced";
    fs::create_directories(elsewhere);
    const std::string good = WriteGoodSave();
    fs::rename(save_path(), elsewhere / "real.dat");
    fs::create_symlink(elsewhere / "real.dat", save_path());
    fs::create_directories(data_dir() / "outbox");
    WriteText(dir_ / "outside.txt", "not the game's\n");
    fs::permissions(dir_ / "outside.txt", fs::perms(0644));
    fs::create_symlink(dir_ / "outside.txt", data_dir() / "outbox/product_analytics.jsonl");

    Outcome o = Run(go_home);
    ASSERT_EQ(o.exit_code, 0) << o.errors;
    const Json live = Answers(o)[3]["record"];
    EXPECT_EQ(live["coin_count"], 777) << "the linked save was read";
    EXPECT_TRUE(fs::is_symlink(save_path()));
    EXPECT_NE(ReadText(elsewhere / "real.dat"), good) << "the target took the new save";
    EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(elsewhere), {}), std::set<fs::path>{elsewhere / "real.dat"});
    EXPECT_EQ(ReadText(dir_ / "outside.txt"), "not the game's\n");
    EXPECT_EQ(fs::status(dir_ / "outside.txt").permissions() & fs::perms::all, fs::perms(0644));
    EXPECT_NE(Logged(o).find("it is a symbolic link"), std::string::npos) << Logged(o);

    fs::remove(elsewhere / "real.dat");
    o = Run(go_home);
    ASSERT_EQ(o.exit_code, 0) << o.errors;
    EXPECT_TRUE(fs::is_symlink(save_path())) << "a link to nothing is left alone";
    EXPECT_NE(Logged(o).find("which cannot be reached"), std::string::npos) << Logged(o);
}

// A stored preference that no float holds is refused when read, never written back as null.
TEST_F(HostileInput, APreferenceThatDoesNotFitIsRefusedNotNulled) {
    WriteText(data_dir() / "preferences.json", "{\"big\": 1e300, \"fine\": 0.5}");
    const Outcome o =
        Run("wait_until tappable level_0:Canvas/HomeButton\ntap level_0:Canvas/HomeButton\nwait_until scene "
            "baby_room\nlog\nquit\n");
    ASSERT_EQ(o.exit_code, 0) << o.errors;
    const std::string after = ReadText(data_dir() / "preferences.json");
    EXPECT_EQ(after.find("null"), std::string::npos) << after;
    EXPECT_NE(after.find("\"fine\": 0.5"), std::string::npos) << after;
    EXPECT_NE(Logged(o).find("\"big\" does not fit a float"), std::string::npos) << Logged(o);
}

// A screenshot that cannot be written says why, answers ok:false and leaves no partial file.
TEST_F(HostileInput, AScreenshotThatCannotBeWrittenSaysWhy) {
    struct Case {
        std::string path;
        std::string says;
    };
    const fs::path big = dir_ / "too_big.png";
    const Case cases[] = {
        {"/dev/full", "/dev/full is a device, not a regular file"},
        {(dir_ / "no_such_folder/shot.png").string(),
         "the folder " + (dir_ / "no_such_folder").string() + " does not exist"},
        {"/sys/shot.png", "the folder /sys is not writable"},
        // The file size limit stands in for a full disk.
        {big.string(), "the file would pass the limit on file size"},
    };
    std::string commands = "frames 2\n";
    for (const Case& c : cases) commands += "screenshot " + c.path + "\n";
    commands += "quit\n";
    const Outcome o = Run(commands, "--render", "SDL_VIDEODRIVER=offscreen prlimit --fsize=4000 --");
    ASSERT_EQ(o.exit_code, 0) << o.errors;
    const std::vector<Json> answers = Answers(o);
    ASSERT_EQ(answers.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        const Json& answer = answers[i + 1];
        EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump();
        EXPECT_NE(answer.value("error", "").find(cases[i].says), std::string::npos) << answer.dump();
    }
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().find("too_big") != std::string::npos) left.push_back(e.path());
    EXPECT_TRUE(left.empty()) << left.front();
    // Without --render it says that, not a made-up reason.
    const Json plain = Answers(Run("screenshot " + (dir_ / "x.png").string() + "\nquit\n"))[0];
    EXPECT_NE(plain.value("error", "").find("the null renderer draws nothing to save; run with --render"),
              std::string::npos)
        << plain.dump();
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
