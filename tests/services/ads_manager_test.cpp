/*
 * Takes AdsManager through its life against a simulated network: boot, readiness, pacing, playing,
 * retrying and the banner. Most tests call Boot, wait until both kinds of ad are loaded, act on
 * the manager and then run frames, because results arrive in later frames. What they compare is
 * the codes heard by the caller, the recorded analytics events and the static game clock, which
 * the manager slows while an ad is up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Time.h"
#include "services/ads/AdOverlayWidget.h"
#include "services/ads_test_support.h"

namespace sprout::testing {
namespace {

using Ads = AdsTest;

TEST_F(Ads, ReadinessIsFalseBeforeSetUpThenTheBootContinuesOnce) {
    InstallNetwork();
    BuildGlobals();
    engine.RunFrames(30);  // the network has nothing to do yet: it was never started
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsRewardedAdReady());
    EXPECT_FALSE(ads->CanPlayRewardedAd());
    // Far past the pacing timers, with a high level and enough questions passed, so the refusal
    // below is not a matter of waiting time.
    Time::time = 1000;
    EXPECT_FALSE(ads->CanPlayInterstitial(5, 5));
    EXPECT_EQ(level_loads, 0);

    ads->StartAdService();
    ASSERT_TRUE(BootedAndLoaded());
    EXPECT_FALSE(ads->IS_GDPR_COUNTRY);
    EXPECT_TRUE(variables->MAXABTestingSetUp);
    EXPECT_TRUE(ads->banner_was_created);
    ASSERT_TRUE(RunUntil([] { return level_loads > 0; }));
    // Half a second more at 60 frames per second, in which a second routing into the level would
    // show up in the count.
    engine.RunFrames(30);
    EXPECT_EQ(level_loads, 1);
    EXPECT_EQ(engine.ActiveSceneName(), "level_0");
}

// An interstitial needs at least three questions passed, ad_inter on, a level strictly above the
// minimum, and both waiting times reached. The time limits are inclusive: 129 - 100 = 29 is short
// of 30 and refused, while 520 - 500 = 20 meets a delay of 20 and is allowed.
TEST_F(Ads, InterstitialPacingInTheListedOrder) {
    Boot();
    ASSERT_TRUE(BootedAndLoaded());
    struct Case {
        const char* what;
        int level, passed, ad_inter, min_level, timer, rv_delay;
        double now, last_inter, last_rv;
        bool expected;
    };
    // Rows differ from a passing baseline in few fields, so a failing row points at the rule that
    // broke.
    const Case cases[] = {
        {"two questions passed", 5, 2, 1, 1, 30, 0, 1000, 0, 0, false},
        {"three questions passed", 5, 3, 1, 1, 30, 0, 1000, 0, 0, true},
        {"interstitials switched off", 5, 3, 0, 1, 30, 0, 1000, 0, 0, false},
        {"level equal to the minimum", 1, 3, 1, 1, 30, 0, 1000, 0, 0, false},
        {"one level above the minimum", 2, 3, 1, 1, 30, 0, 1000, 0, 0, true},
        {"29 s after start", 5, 3, 1, 1, 30, 0, 29, 0, 0, false},
        {"30 s after start", 5, 3, 1, 1, 30, 0, 30, 0, 0, true},
        {"29 s after the last interstitial", 5, 3, 1, 1, 30, 0, 129, 100, 0, false},
        {"rv delay 0 right after a video", 5, 3, 1, 1, 30, 0, 500, 0, 500, true},
        {"rv delay 20, 19 s after a video", 5, 3, 1, 1, 30, 20, 519, 0, 500, false},
        {"rv delay 20, 20 s after a video", 5, 3, 1, 1, 30, 20, 520, 0, 500, true},
    };
    for (const Case& c : cases) {
        // One manager serves all rows, so each row writes every input again. No frame runs in the
        // loop, which leaves no chance for an update to change these values before the check.
        variables->ad_inter = c.ad_inter;
        variables->min_level_interstitial = c.min_level;
        variables->interstitial_timer = c.timer;
        variables->rv_inter_delay = c.rv_delay;
        ads->last_time_interstitial_was_played = static_cast<float>(c.last_inter);
        ads->last_time_rewarded_video_was_played = static_cast<float>(c.last_rv);
        Time::time = c.now;
        EXPECT_EQ(ads->CanPlayInterstitial(c.level, c.passed), c.expected) << c.what;
    }
}

// What the caller hears and what analytics records, for every way a video can end.
TEST_F(Ads, CallbacksAndEventsForEveryOutcome) {
    struct Case {
        bool rewarded;
        AdOutcome outcome;
        // Codes in the order heard: 0 for an ad that could not be shown, 1 for one watched to the
        // end, 2 for a rewarded ad being closed. A granted rewarded ad therefore gives 1 then 2, a
        // skipped one only 2, and a finished interstitial only 1.
        std::vector<int> callbacks;
        int video_events;     // "rewarded_video" or "interstitial_video"
        int complete_events;  // "..._complete"
        bool view_failed;
    };
    const Case cases[] = {
        {true, AdOutcome::Grant, {1, 2}, 1, 1, false},      {true, AdOutcome::CloseEarly, {2}, 1, 0, false},
        {true, AdOutcome::FailToDisplay, {0}, 1, 0, true},  {false, AdOutcome::Grant, {1}, 1, 1, false},
        {false, AdOutcome::FailToDisplay, {0}, 1, 0, true},
    };
    Boot();
    ASSERT_TRUE(BootedAndLoaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") + AdOutcomeName(c.outcome));
        // The previous case used up an ad, so the next one may have to load first.
        ASSERT_TRUE(RunUntil([&] { return c.rewarded ? ads->IsRewardedAdReady() : ads->IsInterstitialReady(); }));
        // Drops events of the boot and of earlier cases, so the counts below belong to this case
        // alone.
        ForgetEvents();
        std::vector<int> heard;
        // Has to come before the play call, since it settles how the next ad ends.
        network_->ForceNextOutcome(c.outcome);
        const double asked_at = Time::time;
        if (c.rewarded)
            ads->PlayRewardedAd(
                AnalyticsManager::revive_placement, [&](AdResult v) { heard.push_back(static_cast<int>(v)); },
                AnalyticsManager::revive_placement, AnalyticsManager::revive_placement, 1, AdRequesterType::nursery);
        else
            ads->PlayInterstitialAd(
                AnalyticsManager::level_end_placement, [&](AdResult v) { heard.push_back(static_cast<int>(v)); },
                AdRequesterType::nursery);
        // The slowdown is in force as soon as the play call returns, before any frame has run.
        EXPECT_FLOAT_EQ(Time::timeScale, AdsManager::kFrozenTimeScale);
        EXPECT_TRUE(heard.empty()) << "results come in a later frame";
        engine.RunFrames(10);
        EXPECT_EQ(heard, c.callbacks);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
        // The pacing timer of that kind restarts at the end, shown or not.
        float last = c.rewarded ? ads->last_time_rewarded_video_was_played : ads->last_time_interstitial_was_played;
        // Strictly later than the request: a timer stamped when the ad was asked for would fail
        // here.
        EXPECT_GT(last, asked_at);

        const std::string kind = c.rewarded ? "rewarded_video" : "interstitial_video";
        auto videos = Events(kind);
        ASSERT_EQ(videos.size(), static_cast<size_t>(c.video_events));
        // std::get also checks the recorded type; a parameter stored as another alternative throws
        // and fails the test.
        EXPECT_EQ(std::get<bool>(*Param(videos[0], "is_ad_view_fail")), c.view_failed);
        EXPECT_EQ(std::get<int>(*Param(videos[0], "level_id")), 1);  // home requester: saved age 0 + 1
        const std::string placement =
            c.rewarded ? AnalyticsManager::revive_placement : AnalyticsManager::level_end_placement;
        EXPECT_EQ(std::get<std::string>(*Param(videos[0], "video_reason")), placement);
        EXPECT_EQ(Events(kind + "_complete").size(), static_cast<size_t>(c.complete_events));
        // The video event is recorded even when the ad fails to display, but rv_start needs a
        // rewarded ad that was really shown, and rv_complete one that was watched to the end.
        if (c.rewarded && c.outcome != AdOutcome::FailToDisplay) {
            ASSERT_EQ(Events("rv_start").size(), 1u);
            EXPECT_EQ(std::get<std::string>(*Param(Events("rv_start")[0], "placement name")), placement);
            EXPECT_EQ(Events("rv_complete").size(), c.outcome == AdOutcome::Grant ? 1u : 0u);
        }
    }
}

TEST_F(Ads, GameTimeCrawlsWhileAnAdCoversTheScreen) {
    Boot();
    ASSERT_TRUE(BootedAndLoaded());
    auto* overlay = AdOverlayWidget::Create(gsm->gameObject());
    std::vector<int> heard;
    ads->PlayRewardedAd(
        "p", [&](AdResult v) { heard.push_back(static_cast<int>(v)); }, "r", "n", 1, AdRequesterType::gift);
    const double before = Time::time;
    engine.RunFor(1.0);
    // One second of frames adds about 0.001 s of game time, so anything timed by the game clock
    // practically stands still.
    EXPECT_NEAR(Time::time - before, 0.001, 0.0005);
    EXPECT_TRUE(overlay->ad_screen->activeSelf());
    // The countdown has lost a full second while game time gained a thousandth, so it does not run
    // on the scaled clock.
    EXPECT_EQ(overlay->ad_countdown->text, "Reward in 4");

    // Watched to the end, then closed from the overlay: reward first, then closed.
    engine.RunFor(4.2);
    EXPECT_EQ(overlay->ad_countdown->text, "Reward earned!");
    // The reward is reported while the ad is still open; the close code follows only after the
    // click below.
    EXPECT_EQ(heard, (std::vector<int>{1}));
    overlay->close_button->Clicked();
    engine.RunFrames(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_FALSE(overlay->ad_screen->activeSelf());
    const double after = Time::time;
    engine.RunFor(1.0);
    // Normal speed is back after the close: one second of frames is again one second of game time.
    EXPECT_NEAR(Time::time - after, 1.0, 0.02);
}

TEST_F(Ads, SkippingFromTheOverlayGivesNoReward) {
    Boot();
    ASSERT_TRUE(BootedAndLoaded());
    auto* overlay = AdOverlayWidget::Create(gsm->gameObject());
    ForgetEvents();
    std::vector<int> heard;
    ads->PlayRewardedAd(
        "p", [&](AdResult v) { heard.push_back(static_cast<int>(v)); }, "r", "n", 3, AdRequesterType::gift);
    engine.RunFor(1.0);
    // One second into a five-second countdown, so the reward has not been earned yet.
    overlay->close_button->Clicked();
    engine.RunFrames(3);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    auto videos = Events("rewarded_video");
    ASSERT_EQ(videos.size(), 1u);
    // Leaving early is not a display failure; the only trace of it is the missing complete event.
    EXPECT_FALSE(std::get<bool>(*Param(videos[0], "is_ad_view_fail")));
    EXPECT_EQ(std::get<int>(*Param(videos[0], "resource_quantity")), 3);
    EXPECT_TRUE(Events("rewarded_video_complete").empty());
}

TEST_F(Ads, FailedLoadsRetryAfterDoublingDelaysUpTo64Seconds) {
    // A fill of 0 makes each load fail.
    InstallNetwork(ConsentDialogState::DoesNotApply, 0.0);
    BuildGlobals();
    std::vector<double> failures;
    // Subscribed before the service starts, so the very first failure is counted too.
    network_->OnInterstitialLoadFailedEvent.Add(
        [&](const std::string&, const AdErrorInfo&) { failures.push_back(Time::time); });
    ads->StartAdService();
    // Eight failures have seven waits between them: 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, which
    // fits into the 200 s allowed.
    ASSERT_TRUE(RunUntil([&] { return failures.size() >= 8; }, 200.0));
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(failures[i + 1] - failures[i], expected[i], 0.1) << "retry " << i + 1;
    EXPECT_EQ(ads->retryAttempt, 8);

    // A load that fills resets the sequence: the next failure waits 2 s again.
    network_->SetFill(AdKind::Interstitial, 1.0);
    // The pending retry may be up to 64 s away, so a shorter limit could give up before it.
    ASSERT_TRUE(RunUntil([&] { return ads->IsInterstitialReady(); }, 70.0));
    EXPECT_EQ(ads->retryAttempt, 0);
    // The loaded ad stays playable. Playing it calls for a new load, which fails, and the retry 2
    // s later fails again; the gap between those two failures is measured below.
    network_->SetFill(AdKind::Interstitial, 0.0);
    network_->ForceNextOutcome(AdOutcome::Grant);
    ads->PlayInterstitialAd("p", nullptr, AdRequesterType::nursery);
    size_t seen = failures.size();
    ASSERT_TRUE(RunUntil([&] { return failures.size() >= seen + 2; }, 10.0));
    EXPECT_NEAR(failures[seen + 1] - failures[seen], 2.0, 0.1);
}

TEST_F(Ads, BannerFollowsTheRemoteVariableUnlessForced) {
    WriteRemote(R"({"ad_banner": 1})");
    Boot();
    ASSERT_TRUE(BootedAndLoaded());
    ASSERT_TRUE(RunUntil([&] { return remote_->CompletedFetches() > 0; }));
    engine.RunFrames(2);
    EXPECT_TRUE(network_->Banner().visible);

    WriteRemote(R"({"ad_banner": 0})");
    remote_->Fetch();
    engine.RunFrames(3);
    EXPECT_EQ(variables->ad_banner, 0);
    EXPECT_FALSE(network_->Banner().visible);

    ads->FORCE_SHOW_BANNER_ADS = true;
    remote_->Fetch();
    // The remote variable is still 0, so the banner's return comes from the force flag alone.
    engine.RunFrames(3);
    EXPECT_TRUE(network_->Banner().visible);
}

}  // namespace
}  // namespace sprout::testing
