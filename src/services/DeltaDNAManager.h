#pragma once
#include <string>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

// Product analytics: level events with durations, the first-time-user flow, every video, the
// attribution and the A/B cohort. Event and parameter names are the wire content dashboards
// read; parameters go in the order they are listed here.
class DeltaDNAManager : public Behaviour<DeltaDNAManager> {
  public:
    // Authored settings of the service's start.
    std::string analytics_environment = "dev";
    std::string collect_url;
    std::string engage_url;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void FTUEFlowEvent(const std::string& ftue_name, int ftue_version, int ftue_step, const std::string& ftue_step_name,
                       bool ftue_complete_flag, int ftue_duration);
    void AdjustAttributionEvent(const std::string& acquisitionChannel, const std::string& adjAttrActivityKind,
                                const std::string& adjAttrAdgroup, const std::string& adjAttrCampaign,
                                const std::string& adjAttrCreative, const std::string& adjAttrNetwork,
                                const std::string& adjAttrTrackerName, const std::string& adjAttrTrackerToken);
    void InterstitialVideoEvent(int level_id, bool is_ad_view_fail, const std::string& video_reason);
    void RewardedVideoEvent(int level_id, bool is_ad_view_fail, const std::string& video_reason,
                            const std::string& resource_name, int resource_quantity);
    void RewardedVideoCompleteEvent(int level_id, const std::string& video_reason);
    void InterstitialVideoCompleteEvent(int level_id, const std::string& video_reason);
    void LevelComplete(int level_id, int completion_duration);
    void LevelEvent(deltaDNAEventName event_name, int level_id);
    // Not sent when the name is blank.
    void ABCohortEvent(const std::string& ab_experiment_name);
    std::string GetUserID();
    static bool isBlank(const std::string& data) { return data.empty(); }

    // The live manager of the boot scene, until the global systems holder hands it out.
    static DeltaDNAManager* Active();
};

}  // namespace sprout
