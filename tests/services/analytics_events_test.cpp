/*
 * Drives the analytics wrappers and compares what they record with literal event lists. Each test
 * adds a manager component to a new object, calls its logging methods or lets it start, then reads
 * the recorded events back through FileEvents by service name. Describe flattens them to strings,
 * so a changed name, type, value or parameter order shows up as a text difference.
 * Product-analytics tests read through Product, which leaves out the service's start event. The
 * last test also swaps in an outbox that cannot be written, to take the component down its
 * unavailable path.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/FirebaseManager.h"
#include "services/ServiceTestSupport.h"

using namespace sprout;

namespace {

// "name | p:type=value, ..." of an event, to compare whole events at a glance.
std::string Describe(const AnalyticsEvent& e) {
    // An event without parameters ends at the bar, as in "activate_app |".
    std::string out = e.name + " |";
    for (auto& p : e.params) {
        std::string v = std::visit(
            [](const auto& x) -> std::string {
                using T = std::decay_t<decltype(x)>;
                // The choice has to be made at compile time: returning x unchanged would not
                // compile when the visited value is a number.
                if constexpr (std::is_same_v<T, std::string>)
                    return x;
                else if constexpr (std::is_same_v<T, bool>)
                    return x ? "true" : "false";
                else
                    return fmt::format("{}", x);
            },
            p.value);
        // The type name is part of the text, so Level:int=3 and Level:string=3 compare as
        // different.
        out += fmt::format(" {}:{}={}", p.name, p.TypeName(), v);
    }
    return out;
}

std::vector<std::string> Describe(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(Describe(e));
    return out;
}

class AnalyticsEventsTest : public sprout::testing::OutsideServicesTest {
  protected:
    // The activation flag is static and outlives a test. Clearing it makes the first expectation
    // prove that adding the component sets it.
    void SetUp() override {
        OutsideServicesTest::SetUp();
        AnalyticsManager::analytics_manager_activated = false;
    }
    std::vector<std::string> Product() {
        auto all = FileEvents(ProductAnalytics::kService);
        // Removed so that an expected list holds only what the test sent, whether or not it ran
        // the frame that starts the service.
        std::erase_if(all, [](const AnalyticsEvent& e) { return e.name == "service_start"; });
        return Describe(all);
    }
};

TEST_F(AnalyticsEventsTest, AppEventsCarryTheirParametersInOrderWithValueOne) {
    auto* am = Object::Create("analytics")->AddComponent<AnalyticsManager>();
    // No frame has run yet, so the flag must already be set by the time AddComponent returns.
    EXPECT_TRUE(AnalyticsManager::analytics_manager_activated) << "at once, without waiting for the service";
    am->LogLevelEvent(AnalyticsManager::LevelStarted, 3);  // before the service finished starting
    am->LogLevelComplete(AnalyticsManager::LevelComplete, 3, true);
    // The arguments are question, choice index, choice text, level and sublevel. The event puts
    // the text before the index and the sublevel before the level, then adds both joined as
    // "3-12".
    am->LogChoiceSelectedEvent("sharing", 2, "Share the toy", 3, 12);
    am->LogRewardedVideoEvent(AnalyticsManager::rv_start_event, 4, AnalyticsManager::revive_placement);
    // The category picks the event name: decoration gives decoration_purchased and skin gives
    // skin_purchased. The purchase method is written before the item, the reverse of the argument
    // order.
    am->LogPlaceablePurchased(PlaceablesDataSetCategory::decoration, "BED_BOX", "coin");
    am->LogPlaceablePurchased(PlaceablesDataSetCategory::skin, "HAT_FEZ", "video");
    // This frame lets the service finish starting. activate_app is expected last, behind the
    // events logged before it.
    engine.RunFrames(1);

    auto events = FileEvents(AppEvents::kService);
    EXPECT_EQ(Describe(events), (std::vector<std::string>{
                                    "Level Started | Level:int=3",
                                    "Level Complete | Level:int=3 all_stats_100:bool=true",
                                    "Choice Selected | Question:string=sharing Choice:string=Share the toy "
                                    "ChoiceIndex:int=2 Sublevel:int=12 Level:int=3 Level-Sublevel:string=3-12",
                                    "rv_start | level:int=4 placement name:string=Revive",
                                    "decoration_purchased | purchase_method:string=coin item:string=BED_BOX",
                                    "skin_purchased | purchase_method:string=video item:string=HAT_FEZ",
                                    "activate_app |",
                                }));
    // Describe leaves value_to_sum out, so it is compared separately. activate_app is exempt
    // because the manager's logging calls did not send it.
    for (auto& e : events) {
        if (e.name != "activate_app") {
            EXPECT_EQ(e.value_to_sum, 1.0) << e.name;
        }
    }
    EXPECT_TRUE(AppEvents::Current().IsInitialized());
}

TEST_F(AnalyticsEventsTest, ProductEventsCarryTheirParametersInOrder) {
    auto* dd = Object::Create("ddna")->AddComponent<DeltaDNAManager>();
    engine.RunFrames(1);  // Start: the service starts, at its most verbose
    EXPECT_TRUE(ProductAnalytics::Current().IsStarted());
    EXPECT_EQ(ProductAnalytics::Current().LoggingLevel(), ProductAnalytics::LogLevel::Debug);

    dd->LevelEvent(deltaDNAEventName::level_start, 2);
    dd->LevelEvent(deltaDNAEventName::level_fail, 2);
    dd->LevelEvent(deltaDNAEventName::level_replay, 2);
    dd->LevelComplete(2, 95);
    dd->ABCohortEvent("exp_a");
    dd->FTUEFlowEvent(AnalyticsManager::main_ftue_event, 1, 7, "question_7", false, 12);
    // The flag is passed on unchanged as is_ad_view_fail, so true reports a failed view, not a
    // shown one. The level comes first in the call but last in the event.
    dd->InterstitialVideoEvent(2, true, AnalyticsManager::question_answered_placement);
    dd->InterstitialVideoCompleteEvent(2, AnalyticsManager::level_end_placement);
    // The reward constant becomes the video_reason not_enough_currency, and the resource name and
    // quantity go in between the failure flag and the level.
    dd->RewardedVideoEvent(3, false, AnalyticsManager::not_enough_coin_reward_meta,
                           AnalyticsManager::soft_currency_resource_name, 100);
    dd->RewardedVideoCompleteEvent(3, AnalyticsManager::premium_choice_placement);
    EXPECT_EQ(Product(), (std::vector<std::string>{
                             "level_start | level_id:int=2",
                             "level_fail | level_id:int=2",
                             "level_replay | level_id:int=2",
                             "level_complete | level_id:int=2 completion_duration:int=95",
                             "ab_cohort | ab_experiment_name:string=exp_a",
                             "ftue_flow | ftue_name:string=main ftue_version:int=1 ftue_step:int=7 "
                             "ftue_step_name:string=question_7 ftue_complete_flag:bool=false ftue_duration:int=12",
                             "interstitial_video | video_reason:string=question_answered is_ad_view_fail:bool=true "
                             "level_id:int=2",
                             "interstitial_video_complete | video_reason:string=level_end level_id:int=2",
                             "rewarded_video | video_reason:string=not_enough_currency is_ad_view_fail:bool=false "
                             "resource_name:string=soft_currency resource_quantity:int=100 level_id:int=3",
                             "rewarded_video_complete | video_reason:string=premium_choice level_id:int=3",
                         }));
    // Read again without the filter, because the user id is a field of the event rather than a
    // parameter and Describe does not show it. The last entry is the rewarded_video_complete sent
    // above.
    auto raw = FileEvents(ProductAnalytics::kService);
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.back().user_id, dd->GetUserID());
}

TEST_F(AnalyticsEventsTest, BlankValuesAreGated) {
    auto* dd = Object::Create("ddna")->AddComponent<DeltaDNAManager>();
    // A blank experiment name sends nothing at all, so the expected list has no ab_cohort entry.
    dd->ABCohortEvent("");
    // With all eight values blank the attribution event still goes out. acquisitionChannel is the
    // one parameter written even when empty.
    dd->AdjustAttributionEvent("", "", "", "", "", "", "", "");
    // The two blank arguments leave no parameter behind, so six of the eight remain.
    dd->AdjustAttributionEvent("net", "", "grp", "", "cre", "net", "trk", "tok");
    EXPECT_EQ(Product(), (std::vector<std::string>{
                             "adjustAttribution | acquisitionChannel:string=",
                             "adjustAttribution | acquisitionChannel:string=net adjAttrAdgroup:string=grp "
                             "adjAttrCreative:string=cre adjAttrNetwork:string=net adjAttrTrackerName:string=trk "
                             "adjAttrTrackerToken:string=tok",
                         }));
    EXPECT_TRUE(DeltaDNAManager::isBlank(""));
    // Blank means empty only: a single space counts as a value.
    EXPECT_FALSE(DeltaDNAManager::isBlank(" "));
}

TEST_F(AnalyticsEventsTest, GeneralAnalyticsSendsItsTestEventOnlyWhenAvailable) {
    auto* fb = Object::Create("fb")->AddComponent<FirebaseManager>();
    engine.RunFrames(3);
    EXPECT_TRUE(fb->firebase_is_ready);
    EXPECT_NE(fb->app, nullptr);
    EXPECT_TRUE(GeneralAnalytics::Current().AnalyticsCollectionEnabled());
    EXPECT_EQ(Describe(FileEvents(GeneralAnalytics::kService)),
              (std::vector<std::string>{"TEST | percent:double=0.1"}));

    // An outbox that cannot be written: the check reports it and nothing more happens.
    std::FILE* f = std::fopen((dir_ / "blocker").c_str(), "wb");
    // The file only has to exist. With a regular file named blocker in the way, no outbox
    // directory can be created beneath it.
    std::fclose(f);
    AnalyticsOutbox::SetCurrent(std::make_shared<AnalyticsOutbox>((dir_ / "blocker" / "outbox").string()));
    // A new service object keeps the collection setting enabled in the first half from carrying
    // over. It is installed before the second component is created.
    GeneralAnalytics::SetCurrent(std::make_shared<GeneralAnalytics>());
    // Emptied so that the message found at the end can only come from the second component.
    Log::Clear();
    auto* broken = Object::Create("fb2")->AddComponent<FirebaseManager>();
    engine.RunFrames(3);
    EXPECT_FALSE(broken->firebase_is_ready);
    EXPECT_EQ(broken->app, nullptr);
    EXPECT_FALSE(GeneralAnalytics::Current().AnalyticsCollectionEnabled());
    EXPECT_TRUE(Log::Contains("UnavailableMissing"));
}

}  // namespace
