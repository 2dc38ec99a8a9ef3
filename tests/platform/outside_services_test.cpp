/*
 * Checks the simulated ad network, the remote variables, the analytics outbox and the attribution
 * service by stepping the engine's frames by hand. A test makes a request, sees that nothing has
 * been answered inside the call, then runs frames or seconds and compares what arrived. For ads,
 * AdLog turns the events into short texts, so a whole sequence is compared at once, and taking
 * them empties the log for the next step. Where something must outlast a run of the game, the test
 * builds the service again, or calls InstallServices, over the same stored data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/UtcClock.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "services/ServiceTestSupport.h"

using namespace sprout;

namespace {

// Records the ad network's notifications in the order they arrive.
struct AdLog {
    std::vector<std::string> events;
    // The handlers keep this object's address, so a log must stay where it was built, and no frame
    // may deliver the network's events once it is gone.
    explicit AdLog(SimulatedAdNetwork& n) {
        n.OnSdkInitializedEvent.Add([this](const AdSdkConfiguration& c) {
            // The consent state is written as its number, so Applies reads as "initialised:1".
            events.push_back("initialised:" + std::to_string(int(c.consent_dialog_state)));
        });
        n.OnInterstitialLoadedEvent.Add([this](const std::string&) { events.push_back("i.loaded"); });
        n.OnInterstitialLoadFailedEvent.Add([this](const std::string&, const AdErrorInfo& e) {
            events.push_back("i.load_failed:" + std::to_string(e.code));
        });
        n.OnInterstitialDisplayedEvent.Add([this](const std::string&) { events.push_back("i.displayed"); });
        n.OnInterstitialAdFailedToDisplayEvent.Add([this](const std::string&, const AdErrorInfo& e) {
            events.push_back("i.failed:" + std::to_string(e.code));
        });
        n.OnInterstitialHiddenEvent.Add([this](const std::string&) { events.push_back("i.hidden"); });
        n.OnRewardedAdLoadedEvent.Add([this](const std::string&) { events.push_back("r.loaded"); });
        n.OnRewardedAdLoadFailedEvent.Add([this](const std::string&, const AdErrorInfo& e) {
            events.push_back("r.load_failed:" + std::to_string(e.code));
        });
        n.OnRewardedAdDisplayedEvent.Add([this](const std::string&) { events.push_back("r.displayed"); });
        n.OnRewardedAdClickedEvent.Add([this](const std::string&) { events.push_back("r.clicked"); });
        n.OnRewardedAdFailedToDisplayEvent.Add([this](const std::string&, const AdErrorInfo& e) {
            events.push_back("r.failed:" + std::to_string(e.code));
        });
        n.OnRewardedAdHiddenEvent.Add([this](const std::string&) { events.push_back("r.hidden"); });
        n.OnRewardedAdReceivedRewardEvent.Add(
            [this](const std::string&, const AdReward&) { events.push_back("r.reward"); });
    }
    // Returns the events so far and leaves the list empty, so each comparison covers only what
    // came after the previous one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class SimulatedAdNetworkTest : public sprout::testing::OutsideServicesTest {
  protected:
    // The waits in the tests are chosen around these times: 0.6 s is enough for a load of 0.5 s, a
    // rewarded ad counts down for 2 s, and a show nobody closes ends after 10 s. Change one and
    // the RunFor values must follow. The fixed seed makes random choices repeat.
    SimulatedAdNetwork::Config Fast() {
        SimulatedAdNetwork::Config c;
        c.init_delay = 0;
        c.load_delay = 0.5;
        c.seed = 7;
        c.rewarded_duration = 2.0;
        c.show_timeout = 10.0;
        return c;
    }
    // Initialised, with one ad of each kind loaded.
    void Ready(SimulatedAdNetwork& n, AdLog& log) {
        n.SetSdkKey("key");
        n.InitializeSdk();
        // Initialisation is answered in a frame, even with a delay of 0, and loading is asked for
        // only after that.
        engine.RunFrames(2);
        n.LoadInterstitial("I");
        n.LoadRewardedAd("R");
        engine.RunFor(0.6);
        ASSERT_TRUE(n.IsInterstitialReady("I"));
        ASSERT_TRUE(n.IsRewardedAdReady("R"));
        // Drops the initialisation and load events, so a test's first comparison starts with its
        // own show.
        log.Take();
    }
};

TEST_F(SimulatedAdNetworkTest, InitialisesAndLoadsInLaterFramesAfterTheDelay) {
    auto c = Fast();
    c.consent_dialog_state = ConsentDialogState::Applies;
    SimulatedAdNetwork n(c);
    AdLog log(n);
    n.SetSdkKey("key");
    n.InitializeSdk();
    // Even with init_delay at 0 the event waits for a frame, so a caller can still add handlers or
    // finish its own setup after the request.
    EXPECT_TRUE(log.events.empty()) << "never inside the request";
    EXPECT_FALSE(n.IsInterstitialReady("I")) << "nothing is ready before initialisation";
    engine.RunFrames(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"initialised:1"}));

    n.LoadInterstitial("I");
    n.LoadInterstitial("I");  // a second request while loading is the same load
    // At 0.4 s the load of 0.5 s is still running, and the next 0.2 s takes it past the end. Two
    // requests give a single i.loaded.
    engine.RunFor(0.4);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(n.IsInterstitialReady("I"));
    engine.RunFor(0.2);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"i.loaded"}));
    EXPECT_TRUE(n.IsInterstitialReady("I"));
}

TEST_F(SimulatedAdNetworkTest, FillZeroNeverFillsAndFillIsPerKind) {
    SimulatedAdNetwork n(Fast());
    AdLog log(n);
    n.InitializeSdk();
    engine.RunFrames(1);
    // Only the rewarded kind is set to never fill. Interstitials keep their default of 1.0 and
    // load each time, which shows that the two settings are separate.
    n.SetFill(AdKind::Rewarded, 0.0);
    for (int i = 0; i < 20; ++i) {
        n.LoadRewardedAd("R");
        n.LoadInterstitial("I");
        // Each round outlasts the load delay, so every request is answered before the next. The
        // interstitial is never shown and stays ready after the first round, yet each new request
        // still reports a load, which makes 20.
        engine.RunFor(0.6);
        EXPECT_FALSE(n.IsRewardedAdReady("R"));
    }
    auto events = log.Take();
    // Counting, rather than comparing the list, leaves open which kind answers first within a
    // round.
    EXPECT_EQ(std::count(events.begin(), events.end(), "r.load_failed:204"), 20);
    EXPECT_EQ(std::count(events.begin(), events.end(), "i.loaded"), 20);
    EXPECT_TRUE(n.IsInterstitialReady("I"));
}

TEST_F(SimulatedAdNetworkTest, ForcedOutcomesReachEveryEnding) {
    struct Case {
        AdKind kind;
        AdOutcome outcome;
        std::vector<std::string> expected;
    };
    // An interstitial has no reward, so Grant and CloseEarly end alike for it. A failed display
    // gives one event, with no displayed or hidden around it.
    const std::vector<Case> cases = {
        {AdKind::Rewarded, AdOutcome::Grant, {"r.displayed", "r.reward", "r.hidden"}},
        {AdKind::Rewarded, AdOutcome::CloseEarly, {"r.displayed", "r.hidden"}},
        {AdKind::Rewarded, AdOutcome::FailToDisplay, {"r.failed:-4205"}},
        {AdKind::Interstitial, AdOutcome::Grant, {"i.displayed", "i.hidden"}},
        {AdKind::Interstitial, AdOutcome::CloseEarly, {"i.displayed", "i.hidden"}},
        {AdKind::Interstitial, AdOutcome::FailToDisplay, {"i.failed:-4205"}},
    };
    for (const auto& c : cases) {
        // A fresh network for each case, since a show uses up its ad and would otherwise affect
        // the case after it.
        SimulatedAdNetwork n(Fast());
        AdLog log(n);
        Ready(n, log);
        // The forced ending plays itself out within the five frames below, without waiting for the
        // 2 s countdown or for a call to Close.
        n.ForceNextOutcome(c.outcome);
        if (c.kind == AdKind::Rewarded)
            n.ShowRewardedAd("R", "Revive");
        else
            n.ShowInterstitial("I", "level_end");
        EXPECT_TRUE(log.events.empty());
        engine.RunFrames(5);
        EXPECT_EQ(log.Take(), c.expected) << AdKindName(c.kind) << " " << AdOutcomeName(c.outcome);
        EXPECT_FALSE(n.IsShowing());
        // This holds for FailToDisplay as well: an ad that could not be shown has to be loaded
        // again.
        EXPECT_FALSE(c.kind == AdKind::Rewarded ? n.IsRewardedAdReady("R") : n.IsInterstitialReady("I"))
            << "a shown ad is used up";
    }
}

TEST_F(SimulatedAdNetworkTest, RewardedCountdownGrantsAtTheEndAndClosingEarlyGivesNothing) {
    SimulatedAdNetwork n(Fast());
    AdLog log(n);
    Ready(n, log);
    n.ShowRewardedAd("R", "Revive");
    engine.RunFor(1.0);
    ASSERT_TRUE(n.IsShowing());
    EXPECT_EQ(n.Showing().kind, AdKind::Rewarded);
    EXPECT_EQ(n.Showing().placement, "Revive");
    // After 1.0 s of a 2.0 s ad about 1.0 s is left. The tolerance allows for time moving in whole
    // frames.
    EXPECT_NEAR(n.Showing().remaining, 1.0, 0.05);
    n.Click();
    // At 2.1 s in all the countdown is over and the reward is given, but the ad stays on screen
    // until Close, so r.hidden is not in the log yet. The click changed neither.
    engine.RunFor(1.1);
    EXPECT_TRUE(n.Showing().reward_granted);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"r.displayed", "r.clicked", "r.reward"}));
    n.Close();
    EXPECT_FALSE(n.IsShowing()) << "the overlay goes at once";
    // The overlay is gone inside Close, while the hidden event comes only with the next frame.
    engine.RunFrames(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"r.hidden"}));

    // The first ad is used up, so a second must be loaded before it can be shown.
    n.LoadRewardedAd("R");
    engine.RunFor(0.6);
    n.ShowRewardedAd("R");
    engine.RunFor(0.5);
    n.Close();
    // Closed at 0.5 s of 2.0 s. The extra 3.0 s runs past the point where the countdown would have
    // ended, so a late reward would show up in the log.
    engine.RunFor(3.0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"r.loaded", "r.displayed", "r.hidden"}));
}

TEST_F(SimulatedAdNetworkTest, EveryShowEndsEvenWhenNobodyClosesIt) {
    SimulatedAdNetwork n(Fast());
    AdLog log(n);
    Ready(n, log);
    n.ShowInterstitial("I");
    // With a timeout of 10 s the ad is still up at 9.0 s and gone at 10.5 s, and it ends with the
    // same hidden event as an ad that was closed.
    engine.RunFor(9.0);
    EXPECT_TRUE(n.IsShowing());
    engine.RunFor(1.5);
    EXPECT_FALSE(n.IsShowing());
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"i.displayed", "i.hidden"}));

    // Not ready, or another ad on screen: failed to display, never silence.
    n.ShowInterstitial("I");
    engine.RunFrames(1);
    // The interstitial from Ready was used up above, so this show has nothing to display and
    // reports -24.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"i.failed:-24"}));
    n.ShowRewardedAd("R");
    // The rewarded ad from Ready is still unused, so the first call displays it. The second finds
    // an ad on screen and gets -23, without disturbing the first.
    n.ShowRewardedAd("R");
    engine.RunFrames(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"r.displayed", "r.failed:-23"}));
}

TEST_F(SimulatedAdNetworkTest, DisplayFailureRateOneAlwaysFails) {
    auto c = Fast();
    c.display_failure_rate = 1.0;
    SimulatedAdNetwork n(c);
    AdLog log(n);
    Ready(n, log);
    // Ready has already seen both ads load, so the rate acts on showing and not on loading. The
    // code is the same as for a forced failure.
    n.ShowRewardedAd("R");
    engine.RunFrames(2);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"r.failed:-4205"}));
}

TEST_F(SimulatedAdNetworkTest, ConsentAndBannerState) {
    auto c = Fast();
    c.consent_path = (dir_ / "ad_consent.json").string();
    {
        // The inner block ends the first network before the next one is built, as between two runs
        // of the game.
        SimulatedAdNetwork n(c);
        // Two separate questions: whether the player has answered at all, and what the answer was.
        // Before an answer both are false, so the second alone cannot tell a refusal from silence.
        EXPECT_FALSE(n.IsUserConsentSet());
        EXPECT_FALSE(n.HasUserConsent());
        n.SetHasUserConsent(true);
        n.CreateBanner("B", BannerPosition::BottomCenter);
        n.SetBannerBackgroundColor("B", AdColor{0, 0, 0, 1});
        n.ShowBanner("B");
        EXPECT_TRUE(n.Banner().visible);
        EXPECT_EQ(n.Banner().color.r, 0.f);
        n.HideBanner("B");
        EXPECT_FALSE(n.Banner().visible);
    }
    SimulatedAdNetwork next_run(c);
    EXPECT_TRUE(next_run.IsUserConsentSet()) << "the answer is kept across runs";
    EXPECT_TRUE(next_run.HasUserConsent());
    // Only the consent answer is carried over. The banner made by the first network is unknown to
    // this one, and showing it does nothing.
    next_run.ShowBanner("B");
    EXPECT_FALSE(next_run.Banner().visible) << "no banner before it is created";
}

TEST_F(SimulatedAdNetworkTest, SettingsAreReadWithEveryProblemNamed) {
    std::vector<std::string> problems;
    auto c = SimulatedAdNetwork::Config::FromJson(
        Json::parse(R"({"load_delay": 2, "rewarded_fill": 0.25, "consent_dialog_state": "applies", "seed": 9})"),
        &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(c.load_delay, 2.0);
    EXPECT_EQ(c.rewarded_fill, 0.25);
    EXPECT_EQ(c.interstitial_fill, 1.0) << "left out: default";
    EXPECT_EQ(c.consent_dialog_state, ConsentDialogState::Applies);
    EXPECT_EQ(c.seed, 9u);
    // The settings text names no consent file, so this path is filled in by default.
    EXPECT_EQ(c.consent_path, (dir_ / "ad_consent.json").string()) << "kept across runs by default";

    // Five problems, one for each entry: a fill above 1, a word for a number, an unknown consent
    // word, an unknown key and a negative seed. The list was empty after the first call, so all
    // five come from here.
    auto bad = SimulatedAdNetwork::Config::FromJson(
        Json::parse(R"({"interstitial_fill": 1.5, "load_delay": "soon", "consent_dialog_state": "maybe",
                        "fil_rate": 1, "seed": -1})"),
        &problems);
    EXPECT_EQ(problems.size(), 5u);
    // A refused value falls back to its default, and one bad entry does not stop the others from
    // being read.
    EXPECT_EQ(bad.interstitial_fill, 1.0);
    EXPECT_EQ(bad.load_delay, 0.5);
}

// --- remote variables

using RemoteVariablesTest = sprout::testing::OutsideServicesTest;

TEST_F(RemoteVariablesTest, FetchAnswersInALaterFrameWithValuesAsText) {
    // Values become text as they stand: 0 gives "0", true gives "true", and the spaces in " 5 "
    // are kept, so trimming is left to the reader. A null counts as absent and gives the caller's
    // fallback.
    WriteRemote(R"({"interstitial_timer": " 5 ", "ad_inter": 0, "rate": 2.5, "on": true, "gone": null,
                    "ab_experiment_name": "exp_b"})");
    int updates = 0;
    remote_->OnVariablesUpdatedEvent.Add([&] { ++updates; });
    remote_->Fetch();
    EXPECT_EQ(remote_->GetVariable("ad_inter"), "") << "nothing before the answer";
    EXPECT_EQ(updates, 0);
    engine.RunFrames(1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(remote_->GetVariable("interstitial_timer"), " 5 ");
    EXPECT_EQ(remote_->GetVariable("ad_inter"), "0");
    EXPECT_EQ(remote_->GetVariable("rate"), "2.5");
    EXPECT_EQ(remote_->GetVariable("on"), "true");
    EXPECT_EQ(remote_->GetVariable("gone", "fallback"), "fallback");
    EXPECT_EQ(remote_->GetVariable("missing"), "");
    EXPECT_EQ(remote_->GetVariable("ab_experiment_name"), "exp_b");
}

TEST_F(RemoteVariablesTest, MissingOrBrokenDocumentMeansNoValues) {
    // The null pointer stands for no file at all. Its cast is needed because all items of the list
    // must have one type. "[1, 2]" is valid JSON but not an object, so it is refused too.
    for (const char* text : {static_cast<const char*>(nullptr), "{not json", "[1, 2]", ""}) {
        std::filesystem::remove(dir_ / "remote.json");
        if (text) WriteRemote(text);
        // A new object each round, so that no values from an earlier round can be left in it.
        auto rv = std::make_shared<RemoteVariables>((dir_ / "remote.json").string());
        int updates = 0;
        rv->OnVariablesUpdatedEvent.Add([&] { ++updates; });
        rv->Fetch();
        engine.RunFrames(2);
        EXPECT_FALSE(rv->HasValues()) << (text ? text : "(missing)");
        EXPECT_EQ(updates, 0) << "a failed fetch updates nothing";
    }
    // A later failing fetch drops what an earlier one had.
    WriteRemote(R"({"ad_inter": 1})");
    remote_->Fetch();
    engine.RunFrames(1);
    EXPECT_EQ(remote_->GetVariable("ad_inter"), "1");
    WriteRemote("oops");
    // The good values are dropped, not kept, when a fetch fails, so a reader gets the empty text
    // again.
    remote_->Fetch();
    engine.RunFrames(1);
    EXPECT_EQ(remote_->GetVariable("ad_inter"), "");
}

// --- outbox

using OutboxTest = sprout::testing::OutsideServicesTest;

TEST_F(OutboxTest, LineKeepsTimeServiceNameAndTypedParametersInOrder) {
    // A fixed clock makes the line predictable: 1714566605250 ms after the start of 1970 is
    // 2024-05-01 12:30:05.250 UTC.
    UtcClock::SetSource([] { return UtcClock::TimePoint(std::chrono::milliseconds(1714566605250)); });
    auto& outbox = AnalyticsOutbox::Current();
    AnalyticsEvent e;
    e.service = "app_events";
    e.name = "Choice Selected";
    e.value_to_sum = 1.0;
    // The names are not in alphabetical order on purpose, so a writer that sorted them would fail
    // the comparison below.
    e.params = {{"z", 3}, {"a", "text"}, {"m", true}, {"d", 0.1}};
    outbox.Record(e);
    // The fixed clock is removed before the frame that writes the file, so the time in the line
    // must have been taken in Record.
    UtcClock::SetSource(nullptr);
    EXPECT_FALSE(std::filesystem::exists(outbox.FilePath("app_events"))) << "written once per frame";
    engine.RunFrames(1);
    ASSERT_TRUE(std::filesystem::exists(outbox.FilePath("app_events")));

    std::FILE* f = std::fopen(outbox.FilePath("app_events").c_str(), "rb");
    char buf[1024] = {};
    size_t got = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // Compared byte for byte: 1.0 keeps its decimal point, and each parameter names its type, so
    // reading the line back gives int, string, bool and double again.
    EXPECT_EQ(
        std::string(buf, got),
        R"({"time":"2024-05-01T12:30:05.250Z","service":"app_events","name":"Choice Selected","value_to_sum":1.0,)"
        R"("params":[{"name":"z","type":"int","value":3},{"name":"a","type":"string","value":"text"},)"
        R"({"name":"m","type":"bool","value":true},{"name":"d","type":"double","value":0.1}]})"
        "\n");
    auto back = FileEvents("app_events");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].params, e.params);

    auto recent = outbox.EventsSinceLastCall();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].name, "Choice Selected");
    // Asking hands over the recent events and forgets them, so a second call gets none. The file
    // keeps its line.
    EXPECT_TRUE(outbox.EventsSinceLastCall().empty());
}

TEST_F(OutboxTest, TextsAreEscapedAsJsonAndBadUtf8IsReplaced) {
    AnalyticsEvent e;
    e.time = "t";
    e.service = "app_events";
    e.name = "quote\" back\\ tab\t nl\n bell\x07 é 😀";
    e.params = {{"big", 1e300}, {"whole", 2.0}, {"neg", -7}};
    // The fields stand in the order ToLine writes them, since the two texts are compared as a
    // whole. No value_to_sum is expected because none was set.
    Json expected = {{"time", "t"}, {"service", "app_events"}, {"name", e.name}};
    expected["params"] = Json::array({{{"name", "big"}, {"type", "double"}, {"value", 1e300}},
                                      {{"name", "whole"}, {"type", "double"}, {"value", 2.0}},
                                      {{"name", "neg"}, {"type", "int"}, {"value", -7}}});
    EXPECT_EQ(e.ToLine(), expected.dump()) << "the same text the JSON library writes";

    // \xC3 opens a two-byte character but a space follows, and \x80 continues one that was never
    // opened. Each becomes the replacement character U+FFFD, bytes EF BF BD, and the text around
    // it is kept.
    e.name = std::string("cut \xC3 and stray \x80 end");
    e.params.clear();
    AnalyticsEvent back;
    ASSERT_TRUE(AnalyticsEvent::FromLine(e.ToLine(), back));
    EXPECT_EQ(back.name, "cut \xEF\xBF\xBD and stray \xEF\xBF\xBD end");
}

TEST_F(OutboxTest, AppendsAcrossRunsAndKeepsTheProductUserId) {
    std::string id = ProductAnalytics::Current().UserId();
    EXPECT_EQ(id.size(), 36u);
    ProductAnalytics::Current().RecordEvent("level_start", {{"level_id", 1}});
    InstallServices();  // next run: the old outbox is flushed on release
    // The services are fetched through Current again after the reinstall, and the same id must
    // come back from storage instead of a new one.
    EXPECT_EQ(ProductAnalytics::Current().UserId(), id);
    ProductAnalytics::Current().RecordEvent("level_start", {{"level_id", 2}});
    auto events = FileEvents(ProductAnalytics::kService);
    // One event was recorded in each run. Finding both, in order, shows that the second run adds
    // to the file and does not start it afresh.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].user_id, id);
    EXPECT_EQ(events[1].params[0], AnalyticsParam("level_id", 2));
}

// A last line without its end (a write the game never finished) is skipped, counted and
// logged, and the lines before it are read.
TEST_F(OutboxTest, ATornLastLineIsSkippedCountedAndLogged) {
    auto& outbox = AnalyticsOutbox::Current();
    ProductAnalytics::Current().RecordEvent("level_start", {{"level_id", 1}});
    // Writes the good line now instead of at the next frame, so it comes before the torn one.
    outbox.Flush();
    const std::string path = outbox.FilePath(ProductAnalytics::kService);
    {
        // Opened to append, so the good line stays. The block closes the stream, which puts the
        // fragment on disk before the file is read.
        std::ofstream torn(path, std::ios::app | std::ios::binary);
        torn << "{\"time\":\"2027-01-01T00:00:00Z\",\"serv";
    }
    // Cleared so that the message found below can only come from this read.
    Log::Clear();
    const auto events = outbox.ReadFile(ProductAnalytics::kService);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(outbox.TornLines(), 1);
    // The fragment is the second line of the file, and its text is 36 bytes long with no line end.
    EXPECT_TRUE(Log::Contains("line 2 is torn (36 bytes without an end of line), skipped"));
}

// --- attribution

using AttributionTest = sprout::testing::OutsideServicesTest;

TEST_F(AttributionTest, DeliversOnceThroughTheReceiverAndAgainOnlyWhenItChanges) {
    std::vector<AttributionRecord> got;
    // Stands for one start of the game: the receiver object is made first, under the same name the
    // config gives for delivery, and then the service is started.
    auto start = [&] {
        Object* receiver = Object::Create(Attribution::kReceiverName);
        receiver->AddComponent<AttributionReceiver>();
        AttributionConfig config("token123456", AttributionEnvironment::Sandbox, true);
        config.SetAttributionChangedDelegate([&](const AttributionRecord& r) { got.push_back(r); },
                                             Attribution::kReceiverName);
        Attribution::Current().Start(std::move(config));
    };
    start();
    EXPECT_TRUE(got.empty()) << "delivered in a later frame";
    engine.RunFrames(1);
    ASSERT_EQ(got.size(), 1u);
    // Nothing has been set yet, so the first delivery is the default, "Organic".
    EXPECT_EQ(got[0].network, "Organic");
    EXPECT_EQ(Attribution::Current().Environment(), AttributionEnvironment::Sandbox);

    AttributionRecord campaign{"net", "group", "spring", "banner_a", "net::spring", "abc123"};
    Attribution::Current().SetAttribution(campaign);
    engine.RunFrames(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], campaign);

    // Removes the previous run's receiver object, since start creates another with the same name.
    engine.Clear();
    InstallServices();  // next run, same install
    start();
    engine.RunFrames(2);
    // The count stays at 2 although the delegate is new, so what was last delivered is remembered
    // across runs.
    EXPECT_EQ(got.size(), 2u) << "an unchanged attribution is not delivered again";

    auto lines = FileEvents(Attribution::kService);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].name, "start");
    for (auto& e : lines) {
        for (auto& p : e.params) {
            // Only text parameters can hold the app token. For the other types get_if gives null
            // and they are passed over.
            if (auto* s = std::get_if<std::string>(&p.value)) {
                EXPECT_EQ(s->find("token123456"), std::string::npos);
            }
        }
    }
}

}  // namespace
