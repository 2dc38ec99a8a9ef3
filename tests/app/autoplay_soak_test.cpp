// The autoplay bot playing whole seeded lives through the real UI: the ages in order up to the
// grown-up child, the story started over, every invariant held; and a run that cannot go on is
// reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameRegistry.h"
#include "foundation/SaveDataManager.h"
#include "level/LevelScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"
#include "platform/ui/EventSystem.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/LevelAds.h"

namespace sprout {
namespace {

class AutoplaySoak : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        data_dir_ =
            (std::filesystem::path(::testing::TempDir()) / ("sprout_autoplay_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(data_dir_);
        std::filesystem::create_directories(data_dir_);
        Paths::SetDataDir(data_dir_);
        LevelScene::UseContent(nullptr);
        LevelAds::SetBackend(nullptr);
    }
    void TearDown() override {
        engine_.Clear();
        Paths::SetDataDir("");
        std::filesystem::remove_all(data_dir_);
    }

    // Boots the game and lets the bot play; the level lines and the summary come back parsed.
    AutoplayResult Play(const AutoplayOptions& options, std::vector<Json>& lines) {
        Random::Seed(options.seed);
        NullRenderer renderer;
        renderer.Install(engine_);
        EventSystem events(engine_);
        RegisterGame(engine_, nullptr);
        engine_.LoadScene(kFirstScene);
        std::ostringstream out;
        AutoplayResult result = RunAutoplay(engine_, events, options, out);
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return result;
    }

    Engine engine_;
    std::string data_dir_;
};

TEST_F(AutoplaySoak, SeededRandomLivesGrowTheChildUpAndStartOver) {
    for (uint64_t seed : {3u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AutoplayOptions options;
        options.policy = AutoplayPolicy::Random;
        options.seed = seed;
        std::vector<Json> lines;
        AutoplayResult result = Play(options, lines);
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_EQ(result.lives, 1);
        ASSERT_FALSE(lines.empty());
        const Json& summary = lines.back();
        EXPECT_TRUE(summary["ok"].get<bool>());
        EXPECT_EQ(summary["lives"], 1);
        // Ages only go up, each finished at most once, the last one finished is the grown-up
        // child (random taps may hit the home's birthday shortcut, which skips an age).
        int last_finished = -1, finished = 0;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const Json& l = lines[i];
            for (const char* m : {"brain", "heart", "moral"}) {
                EXPECT_GE(l["meters"][m].get<float>(), 0.f);
                EXPECT_LE(l["meters"][m].get<float>(), 100.f);
            }
            EXPECT_GE(l["pay"].get<int>(), 0);
            EXPECT_GT(l["age"].get<int>(), last_finished) << l.dump();
            if (l["finished"].get<bool>()) {
                last_finished = l["age"].get<int>();
                ++finished;
                EXPECT_GT(l["pay"].get<int>(), 0) << "a birthday pays: " << l.dump();
                EXPECT_FALSE(l["answers"].empty());
            }
        }
        EXPECT_EQ(last_finished, GlobalSystemsManager::max_level_index);
        EXPECT_EQ(result.levels, finished);
        // The grown-up child's story starts over from a fresh record.
        ASSERT_NE(SaveDataManager::Live(), nullptr);
        EXPECT_EQ(SaveDataManager::Live()->current_level_index, 0);
        engine_.Clear();
        Time::Reset();
    }
}

// In this life a random tap answers a question between the bot's taps of the top answer on the
// question before and the one after: two taps of one button, but the level moved on between
// them, and the bot once called the level stuck while it played on.
TEST_F(AutoplaySoak, TheSameAnswerButtonOnTheNextQuestionIsAWayForward) {
    AutoplayOptions options;
    options.policy = AutoplayPolicy::Random;
    options.seed = 189;
    std::vector<Json> lines;
    AutoplayResult result = Play(options, lines);
    EXPECT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(result.lives, 1);
}

TEST_F(AutoplaySoak, ACarelessParentFailsContinuesAndStillGrowsTheChildUp) {
    AutoplayOptions options;
    options.policy = AutoplayPolicy::Careless;
    std::vector<Json> lines;
    AutoplayResult result = Play(options, lines);
    ASSERT_TRUE(result.ok) << result.problem;
    int failures = 0, continues = 0;
    for (const Json& l : lines)
        if (l.contains("failures")) failures += l["failures"].get<int>(), continues += l["continues"].get<int>();
    EXPECT_GT(failures, 0) << "the worst answers empty a meter";
    EXPECT_GE(continues, failures);
    EXPECT_EQ(lines.back()["lives"], 1);
}

TEST_F(AutoplaySoak, ARunWithNoWayForwardInTimeIsReportedStuck) {
    // A story scene lasts longer than this between taps: the bot must call it stuck, say where,
    // and still end the level's line and the summary.
    AutoplayOptions options;
    options.stuck_seconds = 0.5;
    std::vector<Json> lines;
    AutoplayResult result = Play(options, lines);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.problem.find("stuck"), std::string::npos) << result.problem;
    ASSERT_FALSE(lines.empty());
    EXPECT_FALSE(lines.back()["ok"].get<bool>());
    EXPECT_EQ(lines.back()["problem"], result.problem);
}

}  // namespace
}  // namespace sprout
