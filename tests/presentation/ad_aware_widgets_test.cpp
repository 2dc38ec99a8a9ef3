/*
 * Tests two widgets that react to the state of advertising. One gives a screen the banner layout,
 * or its own override, when it is switched on while a banner is due. The other shows a loading
 * indicator until a rewarded video can be played. Both run against the fixture's ads controller,
 * and the tests advance engine frames because the widgets act as frames pass.
 */
#include "platform/ui/RectTransform.h"
#include "services/ads/AdjustScreenWhenBannerIsActiveWidget.h"
#include "services/ads/LoadingAdIndicationWidget.h"
#include "services/ads/ScreenWhenBannerIsActiveWidget.h"
#include "services/ads_test_support.h"

namespace sprout::testing {
namespace {

class AdAwareTest : public AdsTest {
  protected:
    // A full-screen layout, the scene's banner rectangle and an optional override.
    RectTransform* screen = nullptr;
    RectTransform* banner = nullptr;
    RectTransform* over_ride = nullptr;

    AdjustScreenWhenBannerIsActiveWidget* Layout(bool with_override) {
        Object* registered = Object::Create("BannerLayout");
        banner = registered->AddComponent<RectTransform>();
        // The rectangle is 1750 high and raised by 85, so on a canvas 1920 high it would span 170
        // to 1920 and leave a strip free at the bottom.
        banner->Place({0.5f, 0.5f}, {0.f, 85.f}, {1080.f, 1750.f});
        registered->AddComponent<ScreenWhenBannerIsActiveWidget>()->rectTransform = banner;
        Object* o = Object::Create("Screen");
        // The screen stays inactive until the test switches it on, so the adjusting widget does
        // not start before its rectangle and override have been assigned.
        o->SetActive(false);
        screen = o->AddComponent<RectTransform>();
        screen->Place({0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1920.f});
        auto* adjust = o->AddComponent<AdjustScreenWhenBannerIsActiveWidget>();
        adjust->rectTransform = screen;
        if (with_override) {
            Object* other = Object::Create("Override");
            over_ride = other->AddComponent<RectTransform>();
            over_ride->Place({0.5f, 0.5f}, {0.f, 120.f}, {1000.f, 1600.f});
            adjust->ScreenWhenBannerIsActiveOverRide = over_ride;
        }
        return adjust;
    }
};

TEST_F(AdAwareTest, ScreensTakeTheBannerLayoutOnlyWhenTheBannerShows) {
    struct Case {
        int ad_banner;
        bool with_override;
        glm::vec2 size, position;
    };
    for (Case c : {Case{0, false, {1080.f, 1920.f}, {0.f, 0.f}}, Case{1, false, {1080.f, 1750.f}, {0.f, 85.f}},
                   Case{1, true, {1000.f, 1600.f}, {0.f, 120.f}}}) {
        SCOPED_TRACE(::testing::Message() << c.ad_banner << " " << c.with_override);
        Boot();
        ASSERT_TRUE(BootedAndLoaded());
        variables->ad_banner = c.ad_banner;
        // With forcing off, the outcome depends on the ad_banner value of the case.
        ads->FORCE_SHOW_BANNER_ADS = false;
        AdjustScreenWhenBannerIsActiveWidget* adjust = Layout(c.with_override);
        // The screen finds the banner layout through this static pointer, so it has to be
        // registered before the screen is activated.
        EXPECT_EQ(ScreenWhenBannerIsActiveWidget::screenWhenBannerIsActiveWidget->rectTransform, banner);
        adjust->gameObject()->SetActive(true);
        engine.RunFrames(1);
        // These fields can be compared directly with the values given to Place, because both
        // layouts use the same centred point anchor.
        EXPECT_EQ(screen->size_delta, c.size);
        EXPECT_EQ(screen->anchored_position, c.position);
        // Laid out once: a later change of the rule does not move it.
        variables->ad_banner = 1 - c.ad_banner;
        engine.RunFrames(2);
        EXPECT_EQ(screen->size_delta, c.size);
        engine.Clear();
        // The loop boots again for the next case, so the cleared engine is first put back into a
        // plain scene.
        engine.LoadScene("plain");
        engine.RunFrames(1);
    }
}

TEST_F(AdAwareTest, LoadingIndicatorShowsUntilAVideoIsReady) {
    // A fill rate of zero keeps rewarded videos from loading, which holds the offer in its loading
    // state until the rate is raised below.
    InstallNetwork().SetFill(AdKind::Rewarded, 0.0);
    Object* offer = Object::Create("Offer");
    Object* indicator = Object::Create("Indicator", offer);
    // It starts hidden, so finding it active later proves that the widget turned it on.
    indicator->SetActive(false);
    offer->AddComponent<LoadingAdIndicationWidget>()->indication_aniamtor = indicator;
    Object::DontDestroyOnLoad(offer);  // the boot's routing changes scenes meanwhile
    // Before the ads controller exists the offer reads as loading.
    engine.RunFrames(1);
    EXPECT_TRUE(indicator->activeSelf());
    BuildGlobals();
    ads->StartAdService();
    engine.RunFor(1.0);
    ASSERT_FALSE(ads->CanPlayRewardedAd());
    EXPECT_TRUE(indicator->activeSelf());
    network_->SetFill(AdKind::Rewarded, 1.0);
    // A new video is not there at once after the rate changes, so the wait allows up to 120
    // seconds of engine time.
    ASSERT_TRUE(RunUntil([&] { return ads->CanPlayRewardedAd(); }, 120.0));
    // One more frame lets the widget see that a video is ready and hide the indicator.
    engine.RunFrames(1);
    EXPECT_FALSE(indicator->activeSelf());
}

}  // namespace
}  // namespace sprout::testing
