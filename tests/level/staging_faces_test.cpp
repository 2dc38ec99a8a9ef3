#include "level/LevelTestSupport.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "presentation/characters/BodySizes.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/effects/ParticleEffect.h"

namespace sprout::testing {
namespace {

bool TearsPlaying(const CharacterWidget& child) {
    for (ParticleEffect* tears : child.tears_particle_systems)
        if (tears && tears->isPlaying()) return true;
    return false;
}

// A section sets the child's face in the very frame it starts, before the child's first update:
// the face it asks for shows, and tears come only with the sad and crying faces.
TEST(LevelStaging, ASectionOpensOnTheFaceItAsksForWithTearsOnlyWhenCrying) {
    struct Case {
        const char* expression;
        std::string CharacterWidget::*face;
        bool tears;
    };
    for (Case c :
         {Case{"crying", &CharacterWidget::sad_face, true}, Case{"bawling", &CharacterWidget::bawling_face, true},
          Case{"worried", &CharacterWidget::worried_face, false}, Case{"proud", &CharacterWidget::proud_face, false},
          Case{"surprized", &CharacterWidget::surprized_face, false}}) {
        SCOPED_TRACE(c.expression);
        LevelFixture fixture;
        Json& events = fixture.level["sections"][0]["activate_level_events"];
        events.push_back(Json{{"time", 0}, {"call", "main_character.PlayTears"}, {"play", true}});
        events.push_back(Json{{"time", 0}, {"call", "main_character.SetExpression"}, {"expression", c.expression}});
        LevelHarness h(fixture);
        h.StartLevel();
        h.engine.RunFrames(3);
        CharacterWidget* child = h.section(0)->main_character.get();
        ASSERT_NE(child, nullptr);
        ASSERT_NE(child->face_renderer, nullptr);
        EXPECT_FALSE((child->*c.face).empty());
        EXPECT_EQ(child->face_renderer->sprite, child->*c.face);
        EXPECT_EQ(TearsPlaying(*child), c.tears);
    }
}

// A section's child takes what the story names in its hand: drawn in front of the body, centred
// on the hand, at its real height against the child's at this age (a small thing a little
// larger, to read on a phone), and carried with the body as it bobs.
TEST(LevelStaging, TheChildHoldsWhatTheSectionGivesItInItsHand) {
    LevelFixture fixture;
    fixture.level["sections"][0]["activate_level_events"].push_back(
        Json{{"time", 0}, {"call", "main_character.Hold"}, {"art", "held/phone.svg"}, {"height", 0.15}});
    LevelHarness h(fixture);
    h.StartLevel();
    h.engine.RunFrames(3);
    CharacterWidget* child = h.section(0)->main_character.get();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->hand, nullptr) << "the child's model names its hand";
    Object* held = child->hand->Find("held");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->activeInHierarchy());
    auto* phone = held->GetComponent<SpriteRenderer>();
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->sprite, "held/phone.svg");
    EXPECT_GT(phone->sorting_order, child->face_mesh_renderer->sorting_order) << "in front of the body and face";
    const auto sizes = BodySizes::LoadShipped(nullptr);
    ASSERT_TRUE(sizes);
    const int age = h.section(0)->level_index;
    const float real = sizes->band_height.at(CharacterRigBuilder::BandOf(age)) * 0.15f / sizes->HeightAt(age);
    EXPECT_GT(phone->size.y, real * 1.01f) << "a phone is drawn a little larger than life";
    EXPECT_LE(phone->size.y, real * sizes->staging.held_max);
    // The hand carries it: the held thing stays in the hand as the body bobs.
    for (int i = 0; i < 30; ++i) {
        h.engine.RunFrames(2);
        EXPECT_EQ(held->WorldPosition(), child->hand->WorldPosition());
    }
}

// Every picture under `o` (shown or not), for the windows built hidden.
void CollectSprites(const Object& o, std::vector<std::string>& out) {
    if (const auto* image = o.GetComponent<Image>()) out.push_back(image->sprite);
    for (const Object* child : o.Children()) CollectSprites(*child, out);
}

// The child is in the windows that end a level: smiling beside its age and the cake at the
// birthday, sad beside the countdown when the level failed; drawn in its age band.
TEST(LevelStaging, TheChildIsInTheBirthdayAndTheFailureWindows) {
    LevelHarness h;
    h.save().current_level_index = 7;
    h.save().current_character.outfit = PlaceableObjectID::CLOTHES_BATMAN;
    h.StartLevel();
    struct Case {
        const char* window;
        const char* face;
    };
    for (Case c : {Case{"level_7:Canvas/LevelComplete", "child_pre_teen.happy.svg"},
                   Case{"level_7:Canvas/ContinueOffer", "child_pre_teen.sad.svg"}}) {
        SCOPED_TRACE(c.window);
        Object* window = h.engine.FindObject(c.window);
        ASSERT_NE(window, nullptr);
        std::vector<std::string> sprites;
        CollectSprites(*window, sprites);
        auto has = [&](std::string_view end) {
            return std::any_of(sprites.begin(), sprites.end(), [&](const std::string& s) { return s.ends_with(end); });
        };
        EXPECT_TRUE(has("characters/child_pre_teen.svg"));
        EXPECT_TRUE(has(c.face));
        EXPECT_TRUE(has("items/HAIR_DEFAULT.svg"));
        EXPECT_TRUE(has("items/CLOTHES_BATMAN.pre_teen.svg")) << "dressed as on the set";
    }
}

}  // namespace
}  // namespace sprout::testing
