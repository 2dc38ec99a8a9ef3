// The shipped levels' staging: every camera, and every moment of every move between sections,
// sees only scenery; every section frames its question; the sets suit the ages; the cake shows
// the age. The whole-life layout test checks what the player then sees beside the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "level/LevelScene.h"
#include "level/content/ContentLoader.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

// Loading the content directory is done once, on the first call, and the tests share the result.
const LevelContent& Shipped() {
    static const LevelContent content = ContentLoader::LoadFromDirectory(Paths::ContentDir());
    return content;
}

// Width over height of the portrait screen, 0.5625. The orthographic size is half the visible
// height, so a size of 8 shows 16 units up and down and 9 across.
constexpr float kAspect = 1080.f / 1920.f;
// Lets a view that ends exactly on the edge of its set pass despite float rounding.
constexpr float kTolerance = 0.01f;

struct View {
    float x0, y0, x1, y1;
};
View ViewOf(glm::vec3 position, float ortho) {
    return {position.x - ortho * kAspect, position.y - ortho, position.x + ortho * kAspect, position.y + ortho};
}
// The sets of sections `first` to `last`, which stand side by side.
View Sets(int first, int last) {
    // Sections stand at multiples of the spacing and each set is one spacing wide, so neighbours
    // touch and a range of them forms one rectangle without gaps.
    const float half_w = LevelScene::kSectionSpacing * 0.5f, half_h = LevelScene::kStageHeight * 0.5f;
    return {LevelScene::kSectionSpacing * first - half_w, LevelScene::kStageCentreY - half_h,
            LevelScene::kSectionSpacing * last + half_w, LevelScene::kStageCentreY + half_h};
}
bool Inside(const View& v, const View& sets) {
    return v.x0 >= sets.x0 - kTolerance && v.x1 <= sets.x1 + kTolerance && v.y0 >= sets.y0 - kTolerance &&
           v.y1 <= sets.y1 + kTolerance;
}
std::string Where(int level, const LevelSectionDefinition& s) {
    return "level " + std::to_string(level) + " " + s.choices_data.UID;
}

TEST(ContentStaging, EveryCameraAndEveryMoveBetweenSectionsSeesOnlyScenery) {
    ASSERT_TRUE(Shipped().ok()) << FormatContentErrors(Shipped().errors);
    for (int level = 0; level <= 18; ++level) {
        const LevelDefinition* def = Shipped().Level(level);
        ASSERT_NE(def, nullptr) << level;
        for (size_t i = 0; i < def->sections.size(); ++i) {
            const LevelSectionDefinition& s = def->sections[i];
            // Camera positions are relative to their section, so the section's own place is added
            // before comparing with the sets.
            const glm::vec3 at(LevelScene::kSectionSpacing * static_cast<float>(i), 0.f, 0.f);
            for (const CameraDefinition& c : s.cameras)
                EXPECT_TRUE(
                    Inside(ViewOf(at + c.position, c.ortho_size), Sets(static_cast<int>(i), static_cast<int>(i))))
                    << Where(level, s) << ": camera \"" << c.name << "\" sees past its set";
            // The last section has no next one to move to.
            if (i + 1 >= def->sections.size()) continue;
            // The move to the next section may start from any of this section's cameras.
            const LevelSectionDefinition& next = def->sections[i + 1];
            // A move ends at the next section's default camera, so that is the only target to try.
            const CameraDefinition& to = next.cameras[next.default_virtual_camera];
            const glm::vec3 next_at = at + glm::vec3(LevelScene::kSectionSpacing, 0.f, 0.f);
            for (const CameraDefinition& from : s.cameras)
                for (float t = 0.f; t <= 1.f; t += 0.05f) {
                    // Position and size blend with the same t, so a view may widen while it
                    // crosses the border between the sets. That is why both sets count as scenery
                    // here, while a resting camera must stay within its own.
                    const glm::vec3 p = glm::mix(at + from.position, next_at + to.position, t);
                    const float ortho = from.ortho_size + (to.ortho_size - from.ortho_size) * t;
                    EXPECT_TRUE(Inside(ViewOf(p, ortho), Sets(static_cast<int>(i), static_cast<int>(i) + 1)))
                        << Where(level, s) << ": the move from \"" << from.name << "\" shows the void at t " << t;
                }
        }
    }
}

TEST(ContentStaging, EverySectionFramesItsQuestionAndTheSetsSuitTheAges) {
    std::set<std::string> backdrops;
    for (int level = 0; level <= 18; ++level) {
        const LevelDefinition* def = Shipped().Level(level);
        ASSERT_NE(def, nullptr) << level;
        // Collected anew for each level, unlike the backdrops, which are gathered over all levels.
        std::set<std::pair<std::string, float>> framings;
        for (const LevelSectionDefinition& s : def->sections) {
            // A negative index means the section names no camera for its question.
            EXPECT_GE(s.question_virtual_camera, 0) << Where(level, s) << " has no question close-up";
            backdrops.insert(s.stage);
            if (level >= 13)
                EXPECT_NE(s.stage, "backgrounds/nursery.svg") << Where(level, s) << ": a teen in the nursery";
            // Cameras with the same x, y and size count once, even in different sections, so a
            // level cannot reach three framings by repeating one under new names. The position
            // goes in as text so that the pair can be ordered in a set.
            for (const CameraDefinition& c : s.cameras)
                framings.insert({std::to_string(c.position.x) + "," + std::to_string(c.position.y), c.ortho_size});
        }
        EXPECT_GE(framings.size(), 3u) << "level " << level;
    }
    EXPECT_GE(backdrops.size(), 14u);
}

TEST(ContentStaging, TheBirthdayCakeHasACandleForEveryYear) {
    int cakes = 0;
    for (int level = 0; level <= 18; ++level)
        for (const LevelSectionDefinition& s : Shipped().Level(level)->sections) {
            // Sections without an object named "cake" have no candles to count.
            if (!s.FindObject("cake")) continue;
            ++cakes;
            // Candles are recognised by their art, so their object names are free. Level 0 with a
            // cake would need none, and level 5 needs exactly five.
            const auto candles = std::count_if(s.objects.begin(), s.objects.end(),
                                               [](const StagedObject& o) { return o.art == "props/candle.svg"; });
            EXPECT_EQ(candles, level) << Where(level, s);
        }
    // Without this the test would pass if no level had a cake.
    EXPECT_GE(cakes, 3);
}

}  // namespace
}  // namespace sprout
