// Record and replay: a session written as driver commands with --record plays again with
// --headless --commands to the same save bytes and the same screen. The window's session is
// clicked with xdotool on a virtual display (skipped without xvfb-run and xdotool); a headless
// session records its own driver's input.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LevelZeroPlan.h"
#include "ScratchDataDir.h"
#include "WindowGameHarness.h"
#include "XvfbGameWindow.h"
#include "app/PrefCommand.h"
#include "platform/driver/LayoutCheckCommand.h"
#include "platform/driver/SessionRecorder.h"
#include "platform/engine/Random.h"
#include "platform/render/SdlInput.h"
#include "platform/ui/UiDescription.h"
#include "presentation/effects/TouchInteractionWidget.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the recording says its session ended on: `name` is ui or kept_in_view.
Json Ending(const std::string& recording, const std::string& name) {
    const std::string marker = "# " + name + " at the end: ";
    for (const std::string& line : Lines(recording))
        if (line.starts_with(marker)) return Json::parse(line.substr(marker.size()));
    return Json();
}

struct Replay {
    std::vector<Json> answers;
    int exit_code = -1;
};

// Runs the recording headless in `data_dir` (with `options`), then `ui` and `layout_check`.
Replay RunReplay(const fs::path& recording, const fs::path& data_dir, const std::string& options) {
    const fs::path commands = recording.string() + ".then-look";
    std::ofstream(commands) << ReadAll(recording) << "ui\nlayout_check\n";
    Replay r;
    const std::string cmd = "'" SPROUT_BINARY_DIR "/sprout' --headless --quiet --data-dir '" + data_dir.string() +
                            "' --commands '" + commands.string() + "' " + options;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::string out;
    char buffer[1 << 16];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    r.exit_code = pclose(pipe);
    for (const std::string& line : Lines(out)) r.answers.push_back(Json::parse(line));
    return r;
}

// The replay answered every line, ended on the recorded screen (its UI, and the characters
// where the recording left them) and left the same save.
void ExpectTheSameSession(const fs::path& recording, const fs::path& recorded_data, const fs::path& replay_data,
                          const std::string& options = "") {
    const std::string text = ReadAll(recording);
    const Json ui = Ending(text, "ui"), kept = Ending(text, "kept_in_view");
    ASSERT_TRUE(ui.is_array() && kept.is_array()) << "the recording has no ending screen:\n" << text;
    const Replay replay = RunReplay(recording, replay_data, options);
    ASSERT_EQ(replay.exit_code, 0);
    ASSERT_GE(replay.answers.size(), 2u);
    for (const Json& answer : replay.answers) EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
    const Json& shown = replay.answers[replay.answers.size() - 2]["ui"];
    ASSERT_EQ(shown.size(), ui.size());
    for (size_t i = 0; i < ui.size(); ++i) EXPECT_EQ(shown[i], ui[i]) << "element " << i << " of the screen differs";
    EXPECT_EQ(replay.answers.back()["kept_in_view"], kept);
    const std::string saved = ReadAll(recorded_data / "game_data.dat");
    ASSERT_FALSE(saved.empty()) << "the recorded session saved nothing";
    EXPECT_TRUE(saved == ReadAll(replay_data / "game_data.dat")) << "the replay's save differs";
}

class RecordAndReplay : public LevelZeroPlayer {
  protected:
    RecordAndReplay() : LevelZeroPlayer("sprout_record_replay_") {}
};

// A player's first year in the window: every question answered by a click, the birthday's next
// button, the window closed; its recording replays headless to the same save and screen.
TEST_F(RecordAndReplay, AWindowSessionClickedWithXdotoolReplaysHeadlessToTheSameSaveAndScreen) {
    if (!XvfbGameWindow::Available())
        GTEST_SKIP() << "xvfb-run or xdotool is missing: the window recording test is skipped "
                        "(scripts/install-deps.sh installs both)";
    const Plan plan = Learn();
    ASSERT_FALSE(plan.questions.empty()) << "the headless run never saw a question";
    const fs::path work = fs::path(::testing::TempDir()) / ("sprout_record_replay_" + std::to_string(::getpid()));
    XvfbGameWindow window(work / "window", fs::path(SPROUT_BINARY_DIR) / "record_replay");
    const fs::path recording = work / "session.txt";
    ASSERT_NO_FATAL_FAILURE(window.Start("--record '" + recording.string() + "'"));
    PlayOnScreen(
        plan, [&](const std::string& name) { return window.Screenshot(name); }, [&](Point p) { window.Click(p); },
        [&](const std::string& name, const std::function<bool(const level_zero::Shot&)>& pred, int seconds) {
            return window.WaitFor(name, pred, seconds);
        });
    ASSERT_FALSE(HasFatalFailure());
    // The birthday saved the year; its next button leads on (the window closes over the scene).
    ASSERT_TRUE(fs::exists(window.DataDir() / "game_data.dat")) << "the birthday saved nothing";
    const Rect next{plan.next.x + 8.f, plan.next.y + 16.f, 20.f, plan.next.height - 32.f};
    window.Click({plan.next.x + plan.next.width * 0.5f, plan.next.y + plan.next.height * 0.5f});
    ASSERT_TRUE(window.WaitFor(
        "next", [&](const level_zero::Shot& s) { return Distance(s.Mean(next), kMint) > 40.f; }, 60))
        << "the birthday's next button did nothing";
    ASSERT_TRUE(window.Close(30)) << "the window did not close";

    const std::string text = ReadAll(recording);
    size_t taps = 0;
    for (const std::string& line : Lines(text)) taps += line.starts_with("tap ");
    EXPECT_EQ(taps, plan.questions.size() + 1) << "one tap an answer, and the next button:\n" << text;
    EXPECT_NE(text.find("tap level_0:Canvas/LevelComplete/Panel/NextButton"), std::string::npos) << text;
    const fs::path replay_data = work / "replay";
    fs::create_directories(replay_data);
    ExpectTheSameSession(recording, window.DataDir(), replay_data);
}

// Runs the binary headless on `commands` in `data_dir` with `options`; its exit code.
int RunHeadless(const std::string& commands, const fs::path& data_dir, const std::string& options) {
    const fs::path file = data_dir / "commands.txt";
    std::ofstream(file) << commands;
    const std::string cmd = "'" SPROUT_BINARY_DIR "/sprout' --headless --quiet --data-dir '" + data_dir.string() +
                            "' --commands '" + file.string() + "' " + options + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A headless session records the driver's input as it ran (not its waits or its reads, nor what
// it refused), with the seed and preferences first; the replay ends where it ended.
TEST(RecordAHeadlessSession, ItsReplayEndsOnTheSameSaveAndScreen) {
    ScratchDataDir scratch("sprout_record_headless_", ScratchDataDir::Use::Plain);
    const fs::path work = scratch.str(), recorded = work / "recorded", replayed = work / "replayed";
    fs::create_directories(recorded);
    fs::create_directories(replayed);
    const std::string answer = "level_0:Canvas/QuestionPanel/Panel/Answers/Answer";
    const std::string script =
        "ad_fill interstitial 0\n"
        "wait_until tappable " +
        answer +
        "0\n"
        "step 0.7\n"
        "tap " +
        answer +
        "1\n"
        "ui\n"
        "wait_until tappable " +
        answer +
        "0\n"
        "tap " +
        answer +
        "0\n"
        "tap level_0:Canvas/NoSuchButton\n"
        "pref reduce_motion on\n"
        "tap level_0:Canvas/HomeButton\n"
        "wait_until tappable baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton\n"
        "tap baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton\n"
        "wait_until tappable baby_room:HomeCanvas/OptionsMenu/Panel/HapticsToggle\n"
        "tap baby_room:HomeCanvas/OptionsMenu/Panel/HapticsToggle\n"
        "key escape\n"
        "seed 5\n"
        "step 1.3\n";
    const fs::path recording = work / "session.txt";
    ASSERT_EQ(RunHeadless(script, recorded, "--seed 9 --record '" + recording.string() + "'"), 0);
    const std::vector<std::string> lines = Lines(ReadAll(recording));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[2], "seed 9");
    EXPECT_EQ(lines[3], "pref text_size 100");
    std::vector<std::string> input;
    for (const std::string& line : lines)
        if (!line.starts_with("#") && !line.starts_with("game_time ") && !line.starts_with("pref text") &&
            !line.starts_with("pref colour") && !line.starts_with("pref quieter") && line != "pref reduce_motion off")
            input.push_back(line);
    const std::vector<std::string> expected = {"seed 9",
                                               "ad_fill interstitial 0",
                                               "tap " + answer + "1",
                                               "tap " + answer + "0",
                                               "pref reduce_motion on",
                                               "tap level_0:Canvas/HomeButton",
                                               "tap baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton",
                                               "tap baby_room:HomeCanvas/OptionsMenu/Panel/HapticsToggle",
                                               "key escape"};
    EXPECT_EQ(input, expected) << "what ran and changed play, in order; the refused tap and seed left out";
    ExpectTheSameSession(recording, recorded, replayed);

    // A recording never takes the place of the commands it reads; one it cannot write, or one
    // of a bot's lives, stops the start with the reason.
    EXPECT_EQ(RunHeadless("quit\n", recorded, "--record '" + (recorded / "commands.txt").string() + "'"), 2);
    EXPECT_EQ(ReadAll(recorded / "commands.txt"), "quit\n");
    EXPECT_EQ(RunHeadless("quit\n", recorded, "--record '" + (work / "no_such_folder/session.txt").string() + "'"), 2);
    EXPECT_EQ(RunHeadless("quit\n", recorded, "--autoplay careful --record '" + (work / "bot.txt").string() + "'"), 2);
    EXPECT_FALSE(fs::exists(work / "bot.txt"));
}

// At home in the game's own window, with SDL's events as the window loop reads them: a drag
// across the room, Escape for the options, a click on a switch there, Escape again. The drag is
// written as pointer events (no element takes it), the click as a tap, the keys as keys; the
// replay turns the room the same way, so the child ends where the window left it.
class RecordedWindowAtHome : public WindowGameHarness {
  protected:
    RecordedWindowAtHome() : WindowGameHarness("sprout_recorded_home_") {}
    void SetUp() override {
        SaveData record;  // a child of three at home
        record.current_level_index = 3;
        record.coin_count = 500;
        record.privacy_policy_accepted = true;
        Boot(record);
        if (HasFatalFailure()) return;
        for (int i = 0; i < 1200 && !CanTap("baby_room:HomeCanvas/HomeScreen/PlayButton"); ++i) Frame();
        ASSERT_TRUE(CanTap("baby_room:HomeCanvas/HomeScreen/PlayButton")) << "never reached the home menu";
    }
    void AfterOpen() override {
        input_ = std::make_unique<SdlInput>(renderer_, *events_);
        recording_ = data_dir_ + "/session.txt";
        std::string why;
        Random::Seed(11);
        std::vector<std::string> header = {"seed 11"};
        for (const std::string& line : PrefCommandLines()) header.push_back(line);
        ASSERT_TRUE(recorder_.Open(recording_, header, why)) << why;
        recorder_.Watch(engine_, *events_);
    }
    void BeforeClose() override {
        input_.reset();
        TouchInteractionWidget::touch_source = nullptr;
    }
    bool CanTap(const std::string& path) {
        Object* o = engine_.FindObject(path);
        return o && events_->CanTap(o);
    }
    // One turn of the window loop: SDL's queue, then a frame of the driver's step.
    void Frame() {
        input_->Poll();
        engine_.RunFrames(1);
    }
    void Push(SDL_Event e) {
        SDL_PushEvent(&e);
        Frame();
    }
    // Window pixels of the 540 x 960 window: the canvas at half size, y down.
    void Mouse(Uint32 type, glm::vec2 canvas) {
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(canvas.x * 0.5f), y = static_cast<int>((1920.f - canvas.y) * 0.5f);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
        }
        Push(e);
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Push(e);
    }
    glm::vec2 Centre(const std::string& path) {
        const Json r = DescribeElement(*engine_.FindObject(path))["rect"];
        return {r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
    }

    std::unique_ptr<SdlInput> input_;
    SessionRecorder recorder_;
    std::string recording_;
};

TEST_F(RecordedWindowAtHome, ADragKeysAndAClickReplayHeadlessToTheSameRoomSaveAndScreen) {
    const Json before = LayoutCheckFields(engine_)["kept_in_view"];
    const glm::vec2 wall{540.f, 1120.f};  // the room's wall, above the menu
    Mouse(SDL_MOUSEBUTTONDOWN, wall);
    for (int i = 1; i <= 6; ++i) Mouse(SDL_MOUSEMOTION, wall + glm::vec2(30.f * i, 0.f));
    Mouse(SDL_MOUSEBUTTONUP, wall + glm::vec2(180.f, 0.f));
    engine_.RunFor(1.0);
    Key(SDLK_ESCAPE);  // the options
    const std::string haptics = "baby_room:HomeCanvas/OptionsMenu/Panel/HapticsToggle";
    for (int i = 0; i < 300 && !CanTap(haptics); ++i) Frame();
    ASSERT_TRUE(CanTap(haptics)) << "Escape did not open the options";
    engine_.RunFor(0.5);
    Mouse(SDL_MOUSEBUTTONDOWN, Centre(haptics));
    Mouse(SDL_MOUSEBUTTONUP, Centre(haptics));
    engine_.RunFor(0.5);
    Key(SDLK_ESCAPE);  // closes them
    engine_.RunFor(1.0);
    recorder_.Finish(engine_);

    const std::string text = ReadAll(recording_);
    EXPECT_NE(text.find("\npointer down "), std::string::npos) << text;
    EXPECT_NE(text.find("\npointer up "), std::string::npos) << text;
    EXPECT_NE(text.find("\ntap " + haptics + "\n"), std::string::npos) << text;
    size_t keys = 0, taps = 0;
    for (const std::string& line : Lines(text)) keys += line == "key escape", taps += line.starts_with("tap ");
    EXPECT_EQ(keys, 2u) << text;
    EXPECT_EQ(taps, 1u) << "the drag is no tap:\n" << text;
    EXPECT_NE(Ending(text, "kept_in_view"), before) << "the drag did not move the child on screen";
    const fs::path replay_data = fs::path(data_dir_) / "replay";
    fs::create_directories(replay_data);
    ExpectTheSameSession(recording_, data_dir_, replay_data, "--save '" + data_dir_ + "/start.json'");
}

}  // namespace
}  // namespace sprout
