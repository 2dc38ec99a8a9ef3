/*
 * Tests small visual effects: a scale pop, a fade of scene lighting, turning an object by touch,
 * and colouring a mesh by vertex height. The timed effects are attached to objects and driven by
 * running the engine for set spans, then checked part way and after their end. The lighting and
 * the touch source are static state, so the tests put them back when done.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "presentation/effects/LightAnimator.h"
#include "presentation/effects/Motion.h"
#include "presentation/effects/ObjectRevealWidget.h"
#include "presentation/effects/TouchInteractionWidget.h"
#include "presentation/effects/VertexHeightGradientSystem.h"

namespace sprout {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(ObjectRevealWidget, PopsFromStartToEndScaleOverItsDuration) {
    Time::Reset();
    Engine engine;
    Object* o = Object::Create("lamp");
    auto* reveal = o->AddComponent<ObjectRevealWidget>();
    reveal->thing_to_scale = o;
    reveal->start_scale = glm::vec3(0.f);
    reveal->end_scale = glm::vec3(2.f);
    // No frame has run since the component was added, so its animation starts counting from this
    // time.
    const double enabled_at = Time::time;
    engine.RunFor(0.25);
    // Halfway through the duration, halfway between the scales (within one frame's step).
    const float t = static_cast<float>((Time::time - enabled_at) / 0.5);
    // The whole pop takes 0.5 s, so the scale is 2 times the elapsed fraction, about 1 after 0.25
    // s.
    ExpectNear(o->transform.local_scale, glm::vec3(2.f * t), 0.01f);
    engine.RunFor(0.3);
    EXPECT_EQ(o->transform.local_scale, glm::vec3(2.f));
    // The component turns itself off when finished, which lets the later SetEnabled(true) calls
    // count as a fresh start.
    EXPECT_FALSE(reveal->enabled());

    // Without animation it jumps to the end; re-enabling with animation replays from the start.
    o->transform.local_scale = glm::vec3(5.f);
    reveal->animated_activation = false;
    reveal->SetEnabled(true);
    EXPECT_EQ(o->transform.local_scale, glm::vec3(2.f));
    EXPECT_FALSE(reveal->enabled());
    reveal->animated_activation = true;
    reveal->SetEnabled(true);
    // The start scale is applied while enabling, before a frame runs, so the object does not flash
    // at its full size first.
    EXPECT_EQ(o->transform.local_scale, glm::vec3(0.f));
}

TEST(LightAnimator, CompletesOneSecondAfterItStarts) {
    Time::Reset();
    // The ambient light is shared by the whole process, so it is reset here and again at the end
    // to keep tests apart.
    SceneLighting::Reset();
    Engine engine;
    Object* o = Object::Create("stage");
    auto* light = o->AddComponent<Light>();
    light->intensity = 0.2f;
    auto* anim = o->AddComponent<LightAnimator>();
    anim->main_light = light;
    anim->end_color = {0.2f, 0.3f, 0.5f, 1.f};
    anim->main_light_end_intensity = 1.4f;
    engine.RunFor(0.5);
    EXPECT_GT(light->intensity, 0.2f);
    EXPECT_LT(light->intensity, 1.4f);
    // 0.5 + 0.55 = 1.05 s, just past the one second fade, so the exact end values must be in
    // place. The end colour goes to the ambient light, the intensity to the light itself.
    engine.RunFor(0.55);
    EXPECT_FLOAT_EQ(light->intensity, 1.4f);
    EXPECT_EQ(SceneLighting::ambient_light, glm::vec4(0.2f, 0.3f, 0.5f, 1.f));
    EXPECT_FALSE(anim->enabled());
    SceneLighting::Reset();
}

struct TouchFixture : ::testing::Test {
    void SetUp() override {
        Time::Reset();
        target = Object::Create("toy");
        widget = target->AddComponent<TouchInteractionWidget>();
        widget->object_to_rotate = target;
    }
    // Clears the static source in case a test leaves early, so that the next one does not get
    // these touches.
    void TearDown() override { TouchInteractionWidget::touch_source = nullptr; }
    // Plays one frame with the given touches and then removes the source. The lambda holds its own
    // copy of the list, and frames run outside this helper see no touches fed by the test.
    void Feed(std::vector<Touch> touches) {
        TouchInteractionWidget::touch_source = [touches] { return touches; };
        engine.RunFrames(1);
        TouchInteractionWidget::touch_source = nullptr;
    }
    Engine engine;
    Object* target = nullptr;
    TouchInteractionWidget* widget = nullptr;
};

TEST_F(TouchFixture, OnlyTheFirstFingerTurnsTheObjectTheOppositeWayToTheDrag) {
    engine.RunFrames(1);
    Feed({{{100, 0}, TouchPhase::Began, 3}});
    Feed({{{100, 0}, TouchPhase::Stationary, 3}, {{500, 0}, TouchPhase::Began, 4}});
    // Finger 3 moves 30 units and finger 4 moves 400. If the second were counted, the turn would
    // go far beyond the limit of 30 degrees checked below.
    Feed({{{130, 0}, TouchPhase::Moved, 3}, {{900, 0}, TouchPhase::Moved, 4}});
    EXPECT_EQ(widget->my_touch_id, 3);
    // Part of the drag lands in its frame (dragging right turns the negative way) and the rest
    // follows through the smoothing velocity; the second finger adds nothing.
    const float first = motion::WorldYaw(*target);
    EXPECT_LT(first, -1.f);
    // No touches are fed during this second, so the further turn comes from the smoothing alone.
    engine.RunFor(1.0);
    const float coasted = motion::WorldYaw(*target);
    EXPECT_LT(coasted, first - 2.f);
    EXPECT_GT(coasted, -30.f);
    engine.RunFor(0.5);
    EXPECT_NEAR(motion::WorldYaw(*target), coasted, 0.01f) << "comes to rest";
    Feed({{{130, 0}, TouchPhase::Canceled, 3}});
    EXPECT_EQ(widget->my_touch_id, 3);  // a cancelled touch stays tracked
    Feed({{{130, 0}, TouchPhase::Ended, 3}});
    // Ended is what frees the tracked id, and -1 means that no finger is being followed.
    EXPECT_EQ(widget->my_touch_id, -1);
}

TEST_F(TouchFixture, DragWhileInteractionIsOffLeavesTheObjectAlone) {
    widget->Activate(false);
    engine.RunFrames(1);
    Feed({{{100, 0}, TouchPhase::Began, 0}});
    Feed({{{300, 0}, TouchPhase::Moved, 0}});
    engine.RunFor(0.5);
    EXPECT_EQ(target->transform.local_euler, glm::vec3(0.f));
    // The drag is not stored up either, so there is no pending turn left in the widget.
    EXPECT_EQ(widget->resulting_rotation.y, 0.f);
}

// The lowest vertex is at 2, yet the gradient begins at 0, so that vertex gets 2 / 4 = 0.5 and not
// the bottom colour. The system is used here without an engine, which is why setUp is called by
// hand.
TEST(VertexHeightGradientSystem, GradientStartsAtHeightZeroUnlessTheBoundsWereEdited) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 2, 0}, {0, 3, 0}, {0, 4, 0}};
    VertexHeightGradientSystem g;
    g.target_mesh = mesh;
    g.bottom_color = {0, 0, 0, 1};
    g.top_color = {1, 1, 1, 1};
    g.enable_gradient = true;
    g.height_percentage = 1.f;
    g.setUp();
    EXPECT_EQ(g.lowest_point, 0.f);
    EXPECT_EQ(g.highest_point, 4.f);
    EXPECT_FLOAT_EQ(mesh->colors[0].r, 0.5f);  // 2 of 0..4
    EXPECT_FLOAT_EQ(mesh->colors[2].r, 1.f);
    // Passing false paints the whole mesh in the bottom colour, so even the highest vertex, which
    // was white, changes.
    g.MakeSolidColor(false);
    EXPECT_EQ(mesh->colors[2], g.bottom_color);
}

}  // namespace
}  // namespace sprout
