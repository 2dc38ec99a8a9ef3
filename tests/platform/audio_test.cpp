// Audio: the sound table refuses what it cannot honour, the real mixer plays the game's files
// through SDL's disk driver (heard, unclipped, silent under an ad), and the game window starts
// and plays on without a sound device.
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ScratchDataDir.h"
#include "platform/services/FileIO.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;
const std::string kTable = std::string(SPROUT_SOURCE_DIR) + "/content/audio/sounds.json";

// Audio is one instance shared by the whole process, so what a test loads or plays would still be
// there for the next one. Each test therefore ends with a reset and the shipped table loaded
// again.
class AudioTable : public ::testing::Test {
  protected:
    void TearDown() override {
        Audio::Instance().Reset();
        std::string error;
        Audio::Instance().LoadCues(kTable, error);
    }
};

// The shipped table is loaded first because the loop below also checks that a refused table leaves
// it in place.
TEST_F(AudioTable, TheShippedTableLoadsAndABrokenOneSaysWhereAndWhy) {
    std::string error;
    ASSERT_TRUE(Audio::Instance().LoadCues(kTable, error)) << error;
    EXPECT_TRUE(Audio::Instance().HasMusic("home"));
    EXPECT_TRUE(Audio::Instance().HasEffect("coin_tick"));

    ScratchDataDir dir("sprout_audio_table_");
    fs::create_directories(fs::path(dir.str()) / "effects");
    // The one real sound copied here lets the other cases fail for their own reason.
    // music/home.ogg is left out on purpose, since one case expects it to be missing.
    fs::copy_file(std::string(SPROUT_SOURCE_DIR) + "/content/audio/effects/tap.ogg",
                  fs::path(dir.str()) / "effects/tap.ogg");
    struct Case {
        const char* table;
        const char* says;
    };
    // Each table breaks one rule, and says is a part of the expected message, not all of it. In
    // the first case a gain of 0.6 meets an effects ceiling of 0.5, so the table is refused and
    // the message prints 0.600000.
    const std::vector<Case> cases = {
        {R"({"mix":{"effects_ceiling":0.5},"effects":{"tap":{"file":"effects/tap.ogg","gain":0.6}}})",
         "effect \"tap\": gain 0.600000 is above the mix's effects ceiling"},
        {R"({"effects":{"tap":{"file":"../effects/tap.ogg"}}})", "must be an .ogg file inside the sound folder"},
        {R"({"effects":{"tap":{"file":"/etc/passwd"}}})", "must be an .ogg file inside the sound folder"},
        {R"({"music":{"home":{"file":"music/home.ogg"}}})", "music \"home\": music/home.ogg is missing"},
        {R"({"mix":{"music":2}})", "\"music\" must be a number from 0 to 1"},
        {R"({"mix":{"effect_voices":0}})", "\"effect_voices\" must be a whole number from 1 to 16"},
        {R"({"effects":{"tap":{"file":"effects/tap.ogg","min_gap":-1}}})", "\"min_gap\" must be from 0 to 5"},
        {R"({"effects":{"tap":{"file":"effects/tap.ogg","min_gap":"soon"}}})", "sounds.json"},
        {R"({"effects":[1,2]})", "sounds.json"},
        {R"({"effects":)", "line 1"},
        {R"({"music":{"end":{"file":"effects/tap.ogg","loop":false,"seconds":1,"then":"none"}}})",
         "\"then\" names no piece: \"none\""},
        {R"({"music":{"end":{"file":"effects/tap.ogg","then":"end"}}})", "\"then\" needs a piece that does not loop"},
    };
    const std::string table = dir.str() + "/sounds.json";
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile(table, c.table));
        // Without this, text left from the previous case could satisfy the search below.
        error.clear();
        EXPECT_FALSE(Audio::Instance().LoadCues(table, error)) << c.table;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.table << "\n" << error;
        // No table above defines coin_tick, so finding it means the shipped cues are still in use.
        EXPECT_TRUE(Audio::Instance().HasEffect("coin_tick")) << "a refused table leaves the loaded one";
    }
}

// SDL's disk driver writes the mix to a file as a device would play it, in real time.
class MixerOnDisk : public AudioTable {
  protected:
    void SetUp() override {
        // The old value is copied into a string before setenv runs, as the pointer from getenv may
        // not survive that call.
        const char* was = std::getenv("SDL_AUDIODRIVER");
        driver_was_ = was ? was : "";
        dir_.emplace("sprout_audio_disk_");
        raw_ = dir_->str() + "/mix.raw";
        // Both variables must be set before OpenDevice, because SDL reads them when it starts the
        // driver and opens its output.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
        std::string error;
        ASSERT_TRUE(Audio::Instance().LoadCues(kTable, error)) << error;
        Audio::Instance().OpenDevice();
        // SDL may lack this driver, and then there is no file to measure. A skip here leaves out
        // the test body, but TearDown still runs and restores the environment.
        if (Audio::Instance().OutputName().find("disk") == std::string::npos)
            GTEST_SKIP() << "no disk sound driver here: " << Audio::Instance().OutputName();
    }
    void TearDown() override {
        AudioTable::TearDown();  // closes the device
        if (driver_was_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", driver_was_.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // 16-bit stereo samples written so far.
    std::vector<int16_t> Written() {
        // The whole file is read again on each call while the device may still be writing. A
        // half-written last sample is dropped by the division: 5 bytes give 2 samples. Left and
        // right count as separate samples.
        std::ifstream in(raw_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // Looks at from up to but not including to, cut off at the end of the data, and gives 0 for an
    // empty range. A sample of -32768 counts as 32768, so full scale in either direction fails the
    // clipping check.
    static int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
        int peak = 0;
        for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        return peak;
    }

    // Optional because the folder is made only in SetUp. It lives until the fixture is destroyed,
    // after TearDown has closed the device that writes into it.
    std::optional<ScratchDataDir> dir_;
    std::string raw_, driver_was_;
};

TEST_F(MixerOnDisk, MusicCrossFadesUnderEffectsUnclippedAndAnAdSilencesIt) {
    Audio& audio = Audio::Instance();
    audio.PlayMusic("level_child");
    SDL_Delay(500);
    // Five effects start 60 ms apart over the running music, so that their peaks can add up in the
    // mix.
    for (const char* cue : {"answer", "meter_brain_up", "meter_heart_up", "meter_moral_up", "coin_flight"}) {
        audio.PlayEffect(cue);
        SDL_Delay(60);
    }
    audio.PlayMusic("alarm");  // a cross-fade
    SDL_Delay(700);
    audio.Update();
    // The device thread writes in real time; on a busy machine it may lag, so each reading waits
    // for enough samples rather than for a fixed time.
    auto written_at_least = [&](size_t samples) {
        std::vector<int16_t> mix = Written();
        // Waits at most about 5 seconds (100 times 50 ms) and then returns what there is, so
        // callers must check the size themselves.
        for (int i = 0; i < 100 && mix.size() < samples; ++i) {
            SDL_Delay(50);
            mix = Written();
        }
        return mix;
    };
    const size_t played = written_at_least(44100).size();
    ASSERT_GE(played, 44100u) << "about a second of sound was written";
    audio.SetAdMute(true);
    SDL_Delay(250);  // what was mixed before the pause reaches the file
    // Taken after the delay, so samples between played and this point, which may be loud or
    // silent, belong to neither reading.
    const size_t muted_from = Written().size();
    const std::vector<int16_t> mix = written_at_least(muted_from + 8000);
    const int peak = Peak(mix, 0, played);
    EXPECT_GT(peak, 3000) << "music and effects are heard";
    EXPECT_LT(peak, 32767) << "nothing clips";
    ASSERT_GE(mix.size(), muted_from + 8000) << "the device goes on under the ad";
    EXPECT_EQ(Peak(mix, muted_from, mix.size()), 0) << "silence while the ad has the speaker";

    audio.SetAdMute(false);
    // The first 8000 samples after the silent part are skipped, since they may still be silent.
    // The peak is then sought in the 8000 or more that follow.
    const std::vector<int16_t> back = written_at_least(mix.size() + 16000);
    EXPECT_GT(Peak(back, mix.size() + 8000, back.size()), 1000) << "the music comes back after the ad";
}

// The real game window with the sound driver SDL_AUDIODRIVER names: dummy (no device) or one
// that does not exist (a broken device).
TEST(AudioWindow, TheWindowStartsAndPlaysOnSilentlyWithoutADevice) {
    for (const char* driver : {"dummy", "no_such_sound_driver"}) {
        ScratchDataDir dir("sprout_audio_window_");
        const std::string shot = dir.str() + "/shot.png";
        // Variables written before the program name apply to that one process and not to this
        // test. The game's error output is joined to the pipe, so the message is found whichever
        // stream it uses.
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=" + std::string(driver) + " '" +
                                SPROUT_BINARY_DIR "/sprout' --data-dir '" + dir.str() + "' --screenshot '" + shot +
                                "' --frames 90 2>&1";
        std::string out;
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        // The pipe has been read to its end by now, so the game could not block on a full pipe.
        // Status 0 means it exited normally with code 0.
        const int status = ::pclose(p);
        EXPECT_EQ(status, 0) << driver << "\n" << out.substr(0, 3000);
        EXPECT_TRUE(fs::exists(shot)) << driver << ": the game ran its frames";
        const std::string said = "Audio: no sound (";
        const size_t first = out.find(said);
        ASSERT_NE(first, std::string::npos) << driver << "\n" << out.substr(0, 3000);
        // Searching on from one character past the first match finds only a second message.
        EXPECT_EQ(out.find(said, first + 1), std::string::npos) << "said once";
        EXPECT_NE(out.find("the game plays on silently"), std::string::npos);
    }
}

}  // namespace
}  // namespace sprout
