// The game's command line, through the real executable as a player or a script starts it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one finished run left behind. exit_code stays -1 unless the shell that ran the game ended
// by exiting, so it then matches none of the codes the tests expect.
struct Outcome {
    int exit_code = -1;
    std::string out, err;
};

// Each test gets a folder of its own. The game's data goes in `data`, while captured output and
// screenshots lie beside it, so one test can start the game several times on the same data.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("sprout_cli_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs the game with `args` (a shell word list), its data in our folder, from /.
    Outcome Sprout(const std::string& args) {
        // Starting from / shows up a path the game would resolve against the working directory.
        // The folder paths are quoted for the shell but `args` is not: it splits into words, and a
        // path inside it must bring its own quotes.
        const std::string cmd = "cd / && '" SPROUT_BINARY_DIR "/sprout' --data-dir '" + (dir_ / "data").string() +
                                "' " + args + " </dev/null >'" + (dir_ / "out").string() + "' 2>'" +
                                (dir_ / "err").string() + "'";
        int status = std::system(cmd.c_str());
        Outcome r;
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir_ / "out");
        r.err = Slurp(dir_ / "err");
        return r;
    }

    // Width x height of a PNG file, from its header.
    static std::string PngSize(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        unsigned char h[24] = {};
        in.read(reinterpret_cast<char*>(h), sizeof h);
        // Big-endian, as PNG stores its numbers. Width is at byte 16 and height at 20, after the
        // 8-byte signature and the first chunk's length and type. Bytes 00 00 01 90 give 256 + 144
        // = 400. A missing file leaves zeros and reads as "0x0".
        auto word = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
        return std::to_string(word(16)) + "x" + std::to_string(word(20));
    }

    fs::path dir_;
};

TEST_F(CommandLineTest, HelpAndVersionPrintAndSucceed) {
    Outcome help = Sprout("--help");
    EXPECT_EQ(help.exit_code, 0) << help.err;
    for (const char* option : {"Usage: sprout", "--headless", "--commands FILE", "--data-dir DIR", "--content-dir DIR",
                               "--settings FILE", "--save FILE", "--lang xx", "--seed N", "--quiet", "--size WxH",
                               "--screenshot FILE", "--frames N", "--version", "Player data:"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " not in:\n" << help.out;
    EXPECT_EQ(Sprout("-h").exit_code, 0);

    Outcome version = Sprout("--version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, SPROUT_VERSION "\n");
}

TEST_F(CommandLineTest, BadValuesStopTheStartWithTheReason) {
    struct Case {
        const char* args;
        const char* says;
    };
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit number holds. "12ab" and
    // "540x960x" begin well and go wrong at the end, so parsing that stops at the first good part
    // would let them through.
    for (const Case& c :
         {Case{"--frames abc", "--frames"}, Case{"--frames -1", "--frames"}, Case{"--frames 99999999999", "--frames"},
          Case{"--seed -3", "--seed"}, Case{"--seed 18446744073709551616", "--seed"}, Case{"--seed 12ab", "--seed"},
          Case{"--size 10x10", "--size"}, Case{"--size 540x", "--size"}, Case{"--size 540x960x", "--size"},
          Case{"--headless --commands", "--commands"}, Case{"--nonsense", "--nonsense"},
          Case{"--settings /nonexistent/settings.json", "/nonexistent/settings.json"}}) {
        Outcome r = Sprout(std::string("--headless ") + c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    // The largest values are accepted.
    EXPECT_EQ(Sprout("--headless --quiet --seed 18446744073709551615").exit_code, 0);
}

TEST_F(CommandLineTest, TheWindowOpensAtTheSizeItHadWhenItClosed) {
    Outcome first = Sprout("--quiet --size 400x700 --screenshot '" + (dir_ / "first.png").string() + "' --frames 2");
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(PngSize(dir_ / "first.png"), "400x700");

    // Without --size, 400x700 can only come from what the first run left in the shared data
    // folder, so the order of the runs matters.
    Outcome second = Sprout("--quiet --screenshot '" + (dir_ / "second.png").string() + "' --frames 2");
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(PngSize(dir_ / "second.png"), "400x700");

    // A remembered size out of range is ignored: the game opens at its own size.
    std::ofstream(dir_ / "data" / "preferences.json") << R"({"window_width": 10, "window_height": 99999})";
    // The stream above is a temporary, closed at the end of its statement, so the preferences are
    // on disk before the game starts.
    Outcome third = Sprout("--quiet --screenshot '" + (dir_ / "third.png").string() + "' --frames 2");
    ASSERT_EQ(third.exit_code, 0) << third.err;
    EXPECT_EQ(PngSize(dir_ / "third.png"), "540x960");
}

}  // namespace
