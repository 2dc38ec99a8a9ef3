/*
 * Runs the meter bars and the impact badges in a real Engine and checks what they show after set
 * amounts of simulated time. The bar tests share a fixture that builds a canvas and the bars; a
 * test then sets a value, lets frames pass and reads back the life, fill offset, colour and
 * animator state. The badge tests make an Engine of their own and work on a copy instantiated from
 * a template. Nothing moves between calls to the engine, so the frames run between a change and a
 * check are part of what is tested.
 */
#include <gtest/gtest.h>

#include "foundation/SaveData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/VirtualCamera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/effects/Motion.h"
#include "presentation/meters/BossLifeBar.h"
#include "presentation/meters/MetersFactory.h"
#include "presentation/meters/StatusBarsWidget.h"
#include "presentation/meters/StatusImpactParticle.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"

namespace sprout {
namespace {

// The engine is a member, so it exists before SetUp creates objects. The raw pointers are filled
// there and are never deleted by the fixture.
struct MetersTest : ::testing::Test {
    void SetUp() override {
        // The clock is static and would otherwise carry the previous test's time into this one.
        Time::Reset();
        Log::SetEcho(false);
        canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        std::string error;
        bars = meters::BuildStatusBars(canvas, &error);
        // A fatal failure returns from SetUp before bars is dereferenced, and GoogleTest then
        // leaves the test body out.
        ASSERT_TRUE(error.empty()) << error;
        bar = bars->brain_bar;
    }
    // The fill is drawn by pulling in its right edge. The expected values in the tests follow -300
    // * (1 - life): 0.5 gives -150, 0.3 gives -210 and a full bar gives 0.
    float RightOffset() const { return bar->life_bar_fill_rect->OffsetMax().x; }

    Engine engine;
    Object* canvas = nullptr;
    StatusBarsWidget* bars = nullptr;
    BossLifeBar* bar = nullptr;
};

TEST_F(MetersTest, PanelGlidesUpFromEmptyToTheLiveMetersOverOneSecond) {
    CharacterSaveData live;
    live.brain_health = 50.f;
    live.heart_health = 80.f;
    live.moral_health = 20.f;
    // The widget is given a pointer to a local, so no frame may run once the test body has
    // returned.
    bars->status_source = &live;
    engine.RunFrames(1);  // the panel's first frame starts the glides
    engine.RunFor(0.5);
    // Half of a one-second glide from 0 to 0.5 is 0.25; the tolerance absorbs a frame's difference
    // in when the glide began.
    EXPECT_NEAR(bar->current_life, 0.25f, 0.02f);
    EXPECT_TRUE(bar->enabled());
    // Together with the 0.5 s above this makes 1.1 s, past the end of the glide, so the values
    // below must be exact.
    engine.RunFor(0.6);
    EXPECT_FLOAT_EQ(bars->brain_bar->current_life, 0.5f);
    EXPECT_FLOAT_EQ(bars->heart_bar->current_life, 0.8f);
    EXPECT_FLOAT_EQ(bars->moral_bar->current_life, 0.2f);
    EXPECT_FLOAT_EQ(RightOffset(), -150.f);
    EXPECT_FALSE(bar->enabled()) << "bars switch themselves off when a glide ends";
}

TEST_F(MetersTest, AJumpShowsTheValueOnTheNextFrame) {
    // Longer than the one-second opening glide, so that glide cannot overwrite the value the test
    // sets next.
    engine.RunFor(1.2);
    // The second argument chooses between a jump (false) and a one-second glide (true).
    bar->UpdateInterface(0.3f, false);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(bar->current_life, 0.3f);
    EXPECT_FLOAT_EQ(RightOffset(), -210.f);
}

TEST_F(MetersTest, AGlideToZeroEndsInTheAlarmState) {
    engine.RunFor(1.2);
    bar->UpdateInterface(0.f, true);
    engine.RunFor(0.5);
    EXPECT_FALSE(bar->InAlarm());
    engine.RunFor(0.6);
    EXPECT_TRUE(bar->InAlarm());
    // The alarm shows a full bar in the no-life colour instead of an empty one, so current_life
    // reads 1 here although the value asked for was 0. Code that wants the real meter value cannot
    // take it from current_life during an alarm.
    EXPECT_FLOAT_EQ(bar->current_life, 1.f);
    EXPECT_FLOAT_EQ(RightOffset(), 0.f);
    EXPECT_EQ(bar->life_bar_fill_image->color, bar->no_life_color);
    // The bar enters the alarm by itself; its animator is looked at only after further frames.
    engine.RunFrames(2);
    EXPECT_EQ(bar->impact_animator->CurrentState(), "alarm");
    // The next animated glide starts from the full alarm bar.
    bar->UpdateInterface(0.4f, true);
    EXPECT_FLOAT_EQ(bar->start_life, 1.f);
}

TEST_F(MetersTest, ColourBandsJumpAtThreeQuarters) {
    engine.RunFor(1.2);
    struct Case {
        float life;
        glm::vec4 expected;
    } cases[] = {
        {0.75f, motion::Lerp(bar->mid_life_color, bar->full_life_color, 0.75f)},
        {0.74f, motion::Lerp(bar->no_life_color, bar->mid_life_color, 0.74f)},
        {1.f, bar->full_life_color},
    };
    for (const auto& c : cases) {
        bar->UpdateInterface(c.life, false);
        engine.RunFrames(2);
        const glm::vec4 got = bar->life_bar_fill_image->color;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "life " << c.life;
    }
}

TEST_F(MetersTest, OpenIsIdempotentAndCloseClears) {
    bars->Open();
    bars->Open();
    EXPECT_TRUE(bars->opened);
    engine.RunFrames(1);
    // The opened flag changes within the call, while the animator's state is read after a frame,
    // both here and for closing.
    EXPECT_EQ(bars->my_animator->CurrentState(), "opening");
    engine.RunFor(0.5);
    EXPECT_EQ(bars->my_animator->CurrentState(), "open");
    bars->Close();
    EXPECT_FALSE(bars->opened);
    engine.RunFrames(1);
    EXPECT_EQ(bars->my_animator->CurrentState(), "closing");
}

TEST(StatusImpactParticle, TextsShowTheSignedChange) {
    // Negative zero compares equal to zero but keeps its sign bit, so plain formatting could print
    // "-0"; zero has to read "+0" either way. Whole numbers carry no decimals.
    const std::pair<float, const char*> cases[] = {{10.f, "+10"}, {-5.f, "-5"},   {0.f, "+0"},
                                                   {-0.f, "+0"},  {2.5f, "+2.5"}, {-12.25f, "-12.25"}};
    for (auto [value, text] : cases) EXPECT_EQ(StatusImpactParticle::FormatImpact(value), text);
}

// Time since SetUp, roughly: at 0.67 s the badge still waits, by 1.27 s its flight is done, at
// 1.57 s it rests, at 2.07 s it is fading and at 2.47 s it is inactive. Changing one duration in
// the widget shifts which phase the later checks fall into.
TEST(StatusImpactParticle, ShowsColouredTextThenRisesRestsFadesAndIsGone) {
    Time::Reset();
    Engine engine;
    Object* world = Object::Create("stage");
    auto* group_template = meters::BuildImpactParticles(world);
    Object* copy = Object::Instantiate(group_template->object(), world);
    copy->transform.local_position = {0.f, 1.f, 0.f};  // over a head in the middle of the view
    auto* group = copy->GetComponent<StatusImpactParticlesWidget>();
    engine.RunFrames(1);
    EXPECT_FALSE(group->brain->object().activeSelf()) << "indicators start hidden";

    group->brain->SetUp(10.f);
    group->heart->SetUp(-5.f);
    group->moral->SetUp(0.f);
    EXPECT_EQ(group->brain->display_text->text, "+10");
    EXPECT_EQ(group->brain->main_color_sprite_renderer->color, group->positive_color);
    EXPECT_EQ(group->heart->main_color_sprite_renderer->color, group->negative_color);
    EXPECT_EQ(group->moral->main_color_sprite_renderer->color, group->zero_color);

    StatusImpactParticle* p = group->brain;
    // The starting rectangle is taken after a frame has run with the new values.
    engine.RunFrames(1);
    const Rect start = p->CanvasRect();
    EXPECT_NEAR(start.width, StatusImpactParticle::kBadgeWidth * p->start_scale, 1.f);
    engine.RunFor(0.65);
    EXPECT_FLOAT_EQ(p->CanvasRect().y, start.y) << "waits 0.7 s before rising";
    engine.RunFor(0.6);
    ASSERT_TRUE(p->FlightDone());
    const Rect rested = p->CanvasRect();
    EXPECT_NEAR(rested.width, StatusImpactParticle::kBadgeWidth, 1.f) << "grown to its full size";
    // Only 80% of kRise is demanded, so the check does not pin the exact distance.
    EXPECT_GT(rested.y, start.y + StatusImpactParticle::kRise * 0.8f);
    engine.RunFor(0.3);
    EXPECT_FLOAT_EQ(p->CanvasRect().y, rested.y) << "it rests where it ended, to be read";
    EXPECT_TRUE(p->object().activeSelf());
    engine.RunFor(0.5);
    EXPECT_LT(p->display_text->color.a, 1.f) << "then it fades";
    engine.RunFor(0.4);
    EXPECT_FALSE(p->object().activeSelf()) << "and is gone before the next question";
}

// Wherever the head is on the screen (at an edge, under the meters, zoomed in or out), the
// three badges are whole, side by side and inside the free area, at one size on the screen.
TEST(StatusImpactParticle, TheRowStaysWholeInsideTheFreeAreaWhereverTheHeadIs) {
    struct Case {
        const char* where;
        glm::vec2 head;
        float ortho;
    };
    const Case cases[] = {{"right edge", {2.6f, 0.f}, 5.f},
                          {"left edge", {-2.8f, 1.f}, 5.f},
                          {"under the meters", {0.f, 4.6f}, 5.f},
                          {"close-up at the edge", {1.2f, 1.6f}, 2.2f},
                          {"wide", {3.f, 5.f}, 8.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Time::Reset();
        // A new engine and a reset clock for each case keep the camera and badges of one case out
        // of the next.
        Engine engine;
        Object* cam_object = Object::Create("cam");
        auto* cam = cam_object->AddComponent<VirtualCamera>();
        cam->ortho_size = c.ortho;
        engine.RunFrames(1);
        engine.camera_brain().Cut();
        Object* world = Object::Create("stage");
        auto* group_template = meters::BuildImpactParticles(world);
        Object* copy = Object::Instantiate(group_template->object(), world);
        copy->transform.local_position = {c.head.x, c.head.y, 0.f};
        auto* group = copy->GetComponent<StatusImpactParticlesWidget>();
        for (StatusImpactParticle* p : {group->brain, group->heart, group->moral}) p->SetUp(3.f);
        // These are moments on the clock, not steps: before the rise, during it, just after the
        // flight and later on.
        for (double t : {0.05, 0.9, 1.3, 1.9}) {
            // The camera's frame has already used some time, so only the remainder is run. The
            // list must stay ascending, and its first entry must lie beyond that frame.
            engine.RunFor(t - Time::time);
            const Rect& area = group->free_area;
            // Lower than any real position, so the first badge passes the overlap check.
            float last_right = -1e9f;
            for (StatusImpactParticle* p : {group->brain, group->heart, group->moral}) {
                const Rect r = p->CanvasRect();
                EXPECT_GE(r.x, area.x - 0.5f) << p->meter << " at " << t << " s";
                EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f) << p->meter << " at " << t << " s";
                EXPECT_GE(r.y, area.y - 0.5f) << p->meter << " at " << t << " s";
                EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f) << p->meter << " at " << t << " s";
                // The comparison is strict and follows the order brain, heart, moral from left to
                // right, so badges that merely touch fail as well.
                EXPECT_GT(r.x, last_right) << "the badges do not overlap";
                last_right = r.x + r.width;
            }
        }
    }
}

}  // namespace
}  // namespace sprout
