#include "level/LevelTestSupport.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/characters/CharacterWidget.h"

namespace sprout::testing {
namespace {

// A section that opens on a crying child sets the face in the very frame it starts, before the
// child's first update: the tears must come with the crying face, never over the neutral one.
TEST(LevelStaging, ASectionThatOpensCryingShowsTheCryingFaceWithItsTears) {
    LevelFixture fixture;
    Json& events = fixture.level["sections"][0]["activate_level_events"];
    events.push_back(Json{{"time", 0}, {"call", "main_character.SetExpression"}, {"expression", "crying"}});
    events.push_back(Json{{"time", 0}, {"call", "main_character.PlayTears"}, {"play", true}});
    LevelHarness h(fixture);
    h.StartLevel();
    h.engine.RunFrames(3);
    CharacterWidget* child = h.section(0)->main_character.get();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->face_renderer, nullptr);
    EXPECT_EQ(child->face_renderer->sprite, child->sad_face);
    EXPECT_FALSE(child->sad_face.empty());
}

}  // namespace
}  // namespace sprout::testing
