// The coin flight: pool, spacing, flight time, curves and scale.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/ui_kit/UiKitFactory.h"

namespace sprout {
namespace {

// The engine steps in frames of this length. Waits are padded by part of a frame so that rounding
// cannot move a check to the wrong side of an event.
constexpr double kFrame = 1.0 / 60.0;

class CoinFlight : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        engine.RegisterScene("coins", [](Scene&) { return true; });
        engine.LoadScene("coins");
        engine.RunFrames(1);
        Object* canvas = UiKitFactory::MakeCanvas("Canvas", 0);
        target = Object::Create("Counter", canvas);
        // The counter sits 100 units in from the top right corner of the canvas, away from the
        // centre.
        target->AddComponent<RectTransform>()->Place({1.f, 1.f}, {-100.f, -100.f}, {100.f, 100.f});
        coins = CoinParticleSystem::Create(canvas, target);
        using K = AnimationCurve::Key;
        // With a single curve in the list each coin swerves the same way, which makes the landing
        // point predictable.
        coins->curves = {AnimationCurve({K{0.f, 0.f}, K{1.f, 0.5f}})};  // ends half a step to the side
        engine.RunFrames(1);
    }
    // Counts the coins now visible. The template lives in the same holder and its name has the
    // same prefix, so it is excluded by name, and coins that wait or have landed are inactive.
    int Shown() {
        int n = 0;
        for (Object* c : coins->coins_holder->Children())
            if (c->name().starts_with("Coin") && c->name() != "CoinTemplate" && c->activeSelf()) ++n;
        return n;
    }
    Engine engine;
    Object* target = nullptr;
    CoinParticleSystem* coins = nullptr;
};

TEST_F(CoinFlight, ZeroCoinsStartNothing) {
    coins->SetUp(0);
    engine.RunFrames(5);
    EXPECT_EQ(coins->CoinsMade(), 0);
    EXPECT_EQ(CoinParticleSystem::coinParticleSystem.get(), coins);
}

TEST_F(CoinFlight, CoinsLeaveAFifthOfATenthApartAndAllLandByOneAndAHalfSeconds) {
    const double start = Time::time;
    coins->SetUp(25);
    EXPECT_EQ(Shown(), 1) << "the first coin leaves at once";
    // The whole burst is allocated at the start and the coins then wait their turn. They leave
    // 0.05 s apart, so coin 24 goes at 24 * 0.05 = 1.2 s.
    EXPECT_EQ(coins->CoinsMade(), 25);
    engine.RunFor(0.05 + kFrame / 2);
    EXPECT_EQ(Shown(), 2);
    // The last coin leaves at 1.2 s; everything has landed by 1.5 s.
    Object* last = coins->coins_holder->FindDescendant("Coin24");
    while (Time::time - start < 1.2 - 1.5 * kFrame) engine.RunFrames(1);
    // 1.2 s is frame 72. The loop stops at the first frame past 70.5, which is frame 71, so the
    // coin must still be hidden now and appear on the next one.
    EXPECT_FALSE(last->activeSelf());
    engine.RunFrames(1);
    EXPECT_TRUE(last->activeSelf()) << "the last coin leaves at 1.2 s";
    while (Time::time - start < 1.5 + kFrame) engine.RunFrames(1);
    EXPECT_EQ(coins->CoinsFlying(), 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(coins->available_coins.size(), 25u);

    // Landed coins are reused; a burst during a burst makes more.
    coins->SetUp(25);
    EXPECT_EQ(coins->CoinsMade(), 25);
    engine.RunFor(0.5);
    coins->SetUp(10);
    // A flight takes about 0.3 s, so after 0.5 s roughly the first five coins are back. That is
    // too few for ten more, and the pool has to grow.
    EXPECT_GT(coins->CoinsMade(), 25);
    engine.RunFor(2.0);
    // The number of free coins equals the number made, so no coin was lost or returned twice.
    EXPECT_EQ(coins->available_coins.size(), static_cast<size_t>(coins->CoinsMade()));
}

TEST_F(CoinFlight, AFlightGrowsFastAndEndsOnTheTargetPlusTheCurveEnd) {
    coins->SetUp(1);
    Object* coin = coins->coins_holder->FindDescendant("Coin0");
    ASSERT_TRUE(coin);
    EXPECT_FLOAT_EQ(coin->transform.local_scale.x, 0.5f);
    // 0.075 s is a quarter of the 0.3 s flight, and by then the coin has grown from half to full
    // size.
    engine.RunFor(0.075 + kFrame / 2);
    EXPECT_FLOAT_EQ(coin->transform.local_scale.x, 1.f);
    while (coin->activeSelf()) engine.RunFrames(1);
    const glm::vec2 last = CoinParticleSystem::PositionOf(coin);  // where the last frame left it
    // The curve's end value is multiplied by 300 units, so 0.5 puts the landing point 150 to the
    // right of the counter.
    const glm::vec2 end = CoinParticleSystem::PositionOf(target) + glm::vec2(0.5f * 300.f, 0.f);
    EXPECT_NEAR(last.x, end.x, 0.5f);
    EXPECT_NEAR(last.y, end.y, 0.5f);
}

// Past the last key the default holds the end value. Looping takes 1.25 back to 0.25, and
// ping-pong runs backwards from 1 to 0.75. A curve without keys gives 0.
TEST(AnimationCurveTest, WrapsAsAuthored) {
    using K = AnimationCurve::Key;
    AnimationCurve c({K{0.f, 0.f}, K{1.f, 1.f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 1.f);
    c.post_wrap = AnimationCurve::Wrap::Loop;
    EXPECT_FLOAT_EQ(c.Evaluate(1.25f), 0.25f);
    c.post_wrap = AnimationCurve::Wrap::PingPong;
    EXPECT_FLOAT_EQ(c.Evaluate(1.25f), 0.75f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.f), 0.f);
}

}  // namespace
}  // namespace sprout
