// SIGTERM and SIGINT end a run without a window cleanly, through the real executable as a
// service manager, `timeout` or Ctrl-C stops it: the process exits soon, as the signal's code,
// and leaves a save that decodes and no half-written file beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Case {
    const char* name;
    std::vector<std::string> args;  // after the executable and --data-dir
    int signal_number;
    bool stdin_held_open;  // the driver waits on a pipe nobody writes to
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StopSignalTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sprout_stop_" + std::string(GetParam().name) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(StopSignalTest, EndsSoonWithTheSaveOfTheLastSaveMoment) {
    const Case& c = GetParam();
    const fs::path data = dir_ / "data", save = data / "game_data.dat";
    std::ofstream(dir_ / "commands") << "step 86400\nstep 86400\n";  // two days of play
    if (c.args.front() == "--headless") {
        // The driver starts from a whole life's save, made by the bot; it saves nothing until
        // a save moment of its own.
        const std::string seed = "'" SPROUT_BINARY_DIR "/sprout' --autoplay careful --quiet --data-dir '" +
                                 data.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(seed.c_str()), 0);
    }
    int in_pipe[2];
    ASSERT_EQ(pipe(in_pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<std::string> argv{SPROUT_BINARY_DIR "/sprout", "--data-dir", data.string(), "--quiet"};
        for (std::string a : c.args) argv.push_back(a == "COMMANDS" ? (dir_ / "commands").string() : a);
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        dup2(in_pipe[0], 0);
        const int out = open((dir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        execv(raw[0], raw.data());
        _exit(127);
    }
    close(in_pipe[0]);
    if (!c.stdin_held_open) close(in_pipe[1]);

    // The bot's first save moment comes at boot; play on a little past it before the signal.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!fs::exists(save) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(save)) << Slurp(dir_ / "out");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "ended before the signal: " << Slurp(dir_ / "out");
    kill(child, c.signal_number);

    // A generous bound on exiting at all; the figure that matters is in bench/, not here.
    pid_t done = 0;
    for (const auto give_up = Clock::now() + std::chrono::seconds(30); done == 0 && Clock::now() < give_up;) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (c.stdin_held_open) close(in_pipe[1]);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "still running 30 s after the signal: " << Slurp(dir_ / "out");
    }
    const std::string out = Slurp(dir_ / "out");
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending: " << out;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal_number) << out;

    // The save decodes with the testers' tool, and no unfinished write lies beside it.
    const fs::path json = dir_ / "save.json";
    const std::string decode =
        "'" SPROUT_BINARY_DIR "/savetool' decrypt '" + save.string() + "' '" + json.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(decode.c_str()), 0) << "the save does not decode";
    EXPECT_NE(Slurp(json).find("\"current_level_index\""), std::string::npos) << Slurp(json);
    for (const auto& e : fs::directory_iterator(data)) {
        EXPECT_FALSE(e.path().filename().string().starts_with(".game_data.dat.")) << e.path();
    }
    if (c.args.front() == "--autoplay") {
        EXPECT_NE(out.find("\"stopped_by_signal\":" + std::to_string(c.signal_number)), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StopSignalTest,
    ::testing::Values(Case{"AutoplayTerm", {"--autoplay", "careful", "--lives", "100000"}, SIGTERM, false},
                      Case{"AutoplayInt", {"--autoplay", "random", "--lives", "100000"}, SIGINT, false},
                      Case{"DriverReading", {"--headless"}, SIGTERM, true},
                      Case{"DriverStepping", {"--headless", "--commands", "COMMANDS"}, SIGINT, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
