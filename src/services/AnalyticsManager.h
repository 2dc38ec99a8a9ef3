#pragma once
#include <string>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

// The social network's app events: level progress, answers, the rewarded-video funnel and
// item purchases. Also the game's analytics vocabulary, whose texts dashboards read as they
// stand. Every event carries a value to sum of 1.
class DeltaDNAManager;

class AnalyticsManager : public Behaviour<AnalyticsManager> {
  public:
    static inline bool analytics_manager_activated = false;
    // The boot's analytics manager while analytics is switched on; null when it is off or before the boot.
    static AnalyticsManager* ActiveAnalytics();
    // The boot's product-analytics manager, else whichever one is active on its own (null when none).
    static DeltaDNAManager* ProductAnalytics();
    static inline const std::string LevelStarted = "Level Started";
    static inline const std::string LevelFailed = "Level Failed";
    static inline const std::string LevelComplete = "Level Complete";
    static inline const std::string ChoiceSelected = "Choice Selected";
    static inline const std::string rv_click_event = "rv_click";
    static inline const std::string rv_start_event = "rv_start";
    static inline const std::string rv_complete_event = "rv_complete";
    static inline const std::string revive_placement = "Revive";
    static inline const std::string currency_placement = "Currency";
    static inline const std::string level_reward_placement = "Level Reward";
    static inline const std::string level_reward_boost_placement = "Level Reward Boost";
    static inline const std::string premium_choice_placement = "premium_choice";
    static inline const std::string not_enough_coin_reward_meta = "not_enough_currency";
    static inline const std::string meta_purchase_placement = "unlock_";
    static inline const std::string birthday_gift_placement = "birthday_gift_";
    static inline const std::string level_end_placement = "level_end";
    static inline const std::string question_answered_placement = "question_answered";
    static inline const std::string home_button_pressed_placement = "home_button_pressed";
    static inline const std::string soft_currency_resource_name = "soft_currency";
    static inline const std::string main_ftue_event = "main";

    // Starts the app-events service and marks analytics active at once, without waiting for it.
    void Awake() override;

    void LogLevelEvent(const std::string& event_name, int level);
    void LogLevelComplete(const std::string& event_name, int level, bool all_stats_100);
    void LogChoiceSelectedEvent(const std::string& question, int choice_id, const std::string& choice, int level,
                                int sublevel);
    void LogRewardedVideoEvent(const std::string& event_name, int level, const std::string& placement_name);
    void LogPlaceablePurchased(PlaceablesDataSetCategory data_set_category, const std::string& placeable_name,
                               const std::string& purchase_method);
    void ActivateFacebook();
    // Nothing to ask on this platform.
    void SetAdvertiserTrackingEnabled() {}
};

}  // namespace sprout
