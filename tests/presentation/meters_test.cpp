/*
 * Tests the three status bars and the floating numbers that show how a status changed. The fixture
 * builds the bar panel on a canvas, and tests then glide or jump the bars and read life, fill
 * edge, colour and animator state. Frames must run between a request and its check, because the
 * bars move in their updates. The floating numbers are followed through one full life, from hidden
 * to shown, risen, faded and hidden again.
 */
#include <gtest/gtest.h>

#include "foundation/SaveData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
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

struct MetersTest : ::testing::Test {
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        std::string error;
        bars = meters::BuildStatusBars(canvas, &error);
        // The builder reports problems through this string, and the bars are used without further
        // checks, so the setup stops here if it is not empty.
        ASSERT_TRUE(error.empty()) << error;
        bar = bars->brain_bar;
    }
    // The fill is 300 units wide when full and shrinks from the right, so the offset is -300 * (1
    // - life). Half life gives -150 and 0.3 gives -210.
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
    // The panel keeps a pointer to this record, so the record has to outlive the frames that read
    // it.
    bars->status_source = &live;
    engine.RunFrames(1);  // the panel's first frame starts the glides
    engine.RunFor(0.5);
    // The meters run from 0 to 100 and the bars from 0 to 1. Half way through the glide from 0 to
    // 0.5 is 0.25, and the tolerance covers the extra frame that started it.
    EXPECT_NEAR(bar->current_life, 0.25f, 0.02f);
    EXPECT_TRUE(bar->enabled());
    engine.RunFor(0.6);
    EXPECT_FLOAT_EQ(bars->brain_bar->current_life, 0.5f);
    EXPECT_FLOAT_EQ(bars->heart_bar->current_life, 0.8f);
    EXPECT_FLOAT_EQ(bars->moral_bar->current_life, 0.2f);
    EXPECT_FLOAT_EQ(RightOffset(), -150.f);
    EXPECT_FALSE(bar->enabled()) << "bars switch themselves off when a glide ends";
}

TEST_F(MetersTest, AJumpShowsTheValueOnTheNextFrame) {
    // The panel starts its own glide on its first frame and needs a second to finish. Waiting 1.2
    // s keeps that glide from mixing with the values set below.
    engine.RunFor(1.2);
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
    // On reaching zero the bar fills up again in the no-life colour, so in the alarm state
    // current_life reads 1 although the status is empty.
    EXPECT_FLOAT_EQ(bar->current_life, 1.f);
    EXPECT_FLOAT_EQ(RightOffset(), 0.f);
    EXPECT_EQ(bar->life_bar_fill_image->color, bar->no_life_color);
    engine.RunFrames(2);
    EXPECT_EQ(bar->impact_animator->CurrentState(), "alarm");
    // The next animated glide starts from the full alarm bar.
    bar->UpdateInterface(0.4f, true);
    EXPECT_FLOAT_EQ(bar->start_life, 1.f);
}

// The blend factor is the life value itself and is not rescaled within its band. So 0.75 is
// already three quarters of the way from middle to full colour, while 0.74 is nearly the middle
// colour, and the bar jumps between the two.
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
    // A second call while the panel is opening must change nothing: the state one frame later is
    // still the opening animation.
    bars->Open();
    EXPECT_TRUE(bars->opened);
    engine.RunFrames(1);
    EXPECT_EQ(bars->my_animator->CurrentState(), "opening");
    engine.RunFor(0.5);
    EXPECT_EQ(bars->my_animator->CurrentState(), "open");
    bars->Close();
    EXPECT_FALSE(bars->opened);
    engine.RunFrames(1);
    EXPECT_EQ(bars->my_animator->CurrentState(), "closing");
}

// Zero counts as positive, and negative zero must not show a minus sign. Decimals appear when the
// value has them, without trailing zeros.
TEST(StatusImpactParticle, TextsShowTheSignedChange) {
    const std::pair<float, const char*> cases[] = {{10.f, "+10"}, {-5.f, "-5"},   {0.f, "+0"},
                                                   {-0.f, "+0"},  {2.5f, "+2.5"}, {-12.25f, "-12.25"}};
    for (auto [value, text] : cases) EXPECT_EQ(StatusImpactParticle::FormatImpact(value), text);
}

TEST(StatusImpactParticle, ShowsColouredTextThenRisesRestsFadesAndIsGone) {
    Time::Reset();
    Engine engine;
    Object* world = Object::Create("stage");
    auto* group_template = meters::BuildImpactParticles(world);
    // The position is set on the template before copying, so the copy starts at height 3, as
    // checked below.
    group_template->object().transform.local_position = {0.f, 3.f, 0.f};
    Object* copy = Object::Instantiate(group_template->object(), world);
    auto* group = copy->GetComponent<StatusImpactParticlesWidget>();
    // The indicators are hidden once this frame has run, so SetUp has to come after it to make
    // them visible.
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
    engine.RunFrames(1);
    const glm::vec3 start = p->object().WorldPosition();
    EXPECT_FLOAT_EQ(start.y, 3.f);
    engine.RunFor(0.65);
    EXPECT_EQ(p->object().WorldPosition(), start) << "waits 0.7 s before rising";
    // About 1.27 s have now passed since SetUp, which is beyond the 0.7 s wait and the 0.5 s rise.
    engine.RunFor(0.6);
    ASSERT_TRUE(p->FlightDone());
    EXPECT_EQ(p->object().transform.local_scale, p->end_scale);
    const glm::vec3 rested = p->object().WorldPosition();
    EXPECT_GT(rested.y, start.y + 1.5f);  // most of the 2 units in 0.5 s with 0.3 s smoothing
    EXPECT_LE(rested.y, start.y + 2.f);
    engine.RunFor(0.3);
    // The smoothing still had some way to go when the rise ended. The position must be exactly
    // equal, which shows that the movement stops there instead of drifting on towards the full 2
    // units.
    EXPECT_EQ(p->object().WorldPosition(), rested) << "it rests where it ended, to be read";
    EXPECT_TRUE(p->object().activeSelf());
    engine.RunFor(0.5);
    EXPECT_LT(p->display_text->color.a, 1.f) << "then it fades";
    // This brings the total to about 2.5 s, by which time the object has switched itself off and
    // not merely become transparent.
    engine.RunFor(0.4);
    EXPECT_FALSE(p->object().activeSelf()) << "and is gone before the next question";
}

}  // namespace
}  // namespace sprout
