// SPROUT_FRAME_TIMES, which the whole-life benchmark reads: through the real executable, a
// bot's life writes one line for every frame it played, each of a known kind, and the kinds
// the game notes (a section starting, a window popping in, a scene built, the camera blending)
// all turn up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(FrameTimes, ALifeWritesEveryFrameWithItsKind) {
    const fs::path dir = fs::temp_directory_path() / ("sprout_frame_times_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path times = dir / "frames.tsv", out = dir / "out";
    const std::string cmd = "SPROUT_FRAME_TIMES='" + times.string() +
                            "' '" SPROUT_BINARY_DIR "/sprout' --autoplay careful --quiet --data-dir '" +
                            (dir / "data").string() + "' >'" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::ifstream summary_in(out);
    std::string line, summary;
    while (std::getline(summary_in, line))
        if (line.find("\"summary\":true") != std::string::npos) summary = line;
    const auto at = summary.find("\"frames\":");
    ASSERT_NE(at, std::string::npos) << summary;
    const long frames = std::stol(summary.substr(at + 9));

    std::map<std::string, long> kinds;
    long lines = 0;
    std::ifstream in(times);
    while (std::getline(in, line)) {
        ++lines;
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_GE(std::stod(line.substr(tab + 1)), 0.0) << line;
        ++kinds[line.substr(0, tab)];
    }
    // The bot's frames, and the boot's one frame before its first.
    EXPECT_GE(lines, frames);
    EXPECT_LE(lines, frames + 2);
    for (const char* kind : {"ordinary", "blend", "window open", "section load", "scene load"})
        EXPECT_GT(kinds[kind], 0) << kind;
    EXPECT_EQ(kinds.size(), 5u);
    fs::remove_all(dir);
}

}  // namespace
