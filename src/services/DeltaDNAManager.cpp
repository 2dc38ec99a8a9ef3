/*
 * Turns game happenings into named product-analytics events, each recorded through the service's
 * current instance. Start configures and starts that service from the authored settings. Awake and
 * OnDestroy keep a single pointer to the live manager, which Active hands out to code that cannot
 * reach it through the global holder. The record methods hold no state of their own: they pack
 * their arguments into parameters and pass them on at once.
 */
#include "services/DeltaDNAManager.h"

#include "platform/services/AnalyticsOutbox.h"

namespace sprout {

namespace {
// Returns the pointer by reference so that Awake and OnDestroy can assign to it; as a
// function-local static it starts out null on first use.
DeltaDNAManager*& ActiveManager() {
    static DeltaDNAManager* manager = nullptr;
    return manager;
}
}  // namespace

DeltaDNAManager* DeltaDNAManager::Active() { return ActiveManager(); }

// The latest manager to wake wins and replaces an earlier one.
void DeltaDNAManager::Awake() { ActiveManager() = this; }

void DeltaDNAManager::OnDestroy() {
    // Only the registered manager may clear the pointer. If A wakes, then B, and A is destroyed
    // afterwards, B stays registered.
    if (ActiveManager() == this) ActiveManager() = nullptr;
}

// The settings are read here once, so a change to the fields after this call does not reach the
// service. The record methods do not check whether this has run.
void DeltaDNAManager::Start() {
    auto& service = ProductAnalytics::Current();
    service.SetLoggingLevel(ProductAnalytics::LogLevel::Debug);
    ProductAnalytics::Config config;
    config.environment = analytics_environment;
    config.collect_url = collect_url;
    config.engage_url = engage_url;
    service.Start(config);
}

void DeltaDNAManager::FTUEFlowEvent(const std::string& ftue_name, int ftue_version, int ftue_step,
                                    const std::string& ftue_step_name, bool ftue_complete_flag, int ftue_duration) {
    ProductAnalytics::Current().RecordEvent("ftue_flow", {{"ftue_name", ftue_name},
                                                          {"ftue_version", ftue_version},
                                                          {"ftue_step", ftue_step},
                                                          {"ftue_step_name", ftue_step_name},
                                                          {"ftue_complete_flag", ftue_complete_flag},
                                                          {"ftue_duration", ftue_duration}});
}

void DeltaDNAManager::AdjustAttributionEvent(const std::string& acquisitionChannel,
                                             const std::string& adjAttrActivityKind, const std::string& adjAttrAdgroup,
                                             const std::string& adjAttrCampaign, const std::string& adjAttrCreative,
                                             const std::string& adjAttrNetwork, const std::string& adjAttrTrackerName,
                                             const std::string& adjAttrTrackerToken) {
    // The channel goes in unconditionally, even when empty, so the event has at least this
    // parameter. The others follow only when they hold text, in the order of the calls below.
    AnalyticsParams params{{"acquisitionChannel", acquisitionChannel}};
    auto add = [&params](const char* name, const std::string& value) {
        // isBlank tests for an empty string only, so a value of one space is still sent.
        if (!isBlank(value)) params.emplace_back(name, value);
    };
    add("adjAttrActivityKind", adjAttrActivityKind);
    add("adjAttrAdgroup", adjAttrAdgroup);
    add("adjAttrCampaign", adjAttrCampaign);
    add("adjAttrCreative", adjAttrCreative);
    add("adjAttrNetwork", adjAttrNetwork);
    add("adjAttrTrackerName", adjAttrTrackerName);
    add("adjAttrTrackerToken", adjAttrTrackerToken);
    ProductAnalytics::Current().RecordEvent("adjustAttribution", std::move(params));
}

void DeltaDNAManager::InterstitialVideoEvent(int level_id, bool is_ad_view_fail, const std::string& video_reason) {
    // The failure flag travels inside the same event, so failed and successful views share one
    // event name and are told apart by is_ad_view_fail.
    ProductAnalytics::Current().RecordEvent(
        "interstitial_video",
        {{"video_reason", video_reason}, {"is_ad_view_fail", is_ad_view_fail}, {"level_id", level_id}});
}

void DeltaDNAManager::RewardedVideoEvent(int level_id, bool is_ad_view_fail, const std::string& video_reason,
                                         const std::string& resource_name, int resource_quantity) {
    ProductAnalytics::Current().RecordEvent("rewarded_video", {{"video_reason", video_reason},
                                                               {"is_ad_view_fail", is_ad_view_fail},
                                                               {"resource_name", resource_name},
                                                               {"resource_quantity", resource_quantity},
                                                               {"level_id", level_id}});
}

void DeltaDNAManager::RewardedVideoCompleteEvent(int level_id, const std::string& video_reason) {
    // Carries neither a failure flag nor the resource; those are found only in "rewarded_video".
    // The reason and level are the fields the two events have in common.
    ProductAnalytics::Current().RecordEvent("rewarded_video_complete",
                                            {{"video_reason", video_reason}, {"level_id", level_id}});
}

void DeltaDNAManager::InterstitialVideoCompleteEvent(int level_id, const std::string& video_reason) {
    ProductAnalytics::Current().RecordEvent("interstitial_video_complete",
                                            {{"video_reason", video_reason}, {"level_id", level_id}});
}

void DeltaDNAManager::LevelComplete(int level_id, int completion_duration) {
    ProductAnalytics::Current().RecordEvent("level_complete",
                                            {{"level_id", level_id}, {"completion_duration", completion_duration}});
}

void DeltaDNAManager::LevelEvent(deltaDNAEventName event_name, int level_id) {
    // The event is named after the member itself.
    ProductAnalytics::Current().RecordEvent(ToString(event_name), {{"level_id", level_id}});
}

void DeltaDNAManager::ABCohortEvent(const std::string& ab_experiment_name) {
    // An empty name means there is no cohort to report, so no event is recorded at all.
    if (isBlank(ab_experiment_name)) return;
    ProductAnalytics::Current().RecordEvent("ab_cohort", {{"ab_experiment_name", ab_experiment_name}});
}

std::string DeltaDNAManager::GetUserID() { return ProductAnalytics::Current().UserId(); }

}  // namespace sprout
