#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/UtcClock.h"
#include "platform/services/AdMediation.h"

namespace sprout {

// The remotely configured variables: ad pacing, the coin video's amount and the running A/B
// experiment. Readers take the fields directly. The last value the server sent for each is
// kept in the preference store under "max" + its remote name and used when the server has none.
class MaxABTestingManager : public Behaviour<MaxABTestingManager> {
  public:
    int coin_cost_to_continue = 200;  // not remote
    int interstitial_timer = 30;
    int min_level_interstitial = 1;
    int rv_inter_delay = 0;
    int ad_inter = 1;
    int ad_reward_frequency = 60;
    int ad_reward = 1;
    int reward_amount = 100;
    int ad_banner = 1;
    std::string ab_experiment_name;
    ServiceEvent<> OnVariablesUpdatedEventCallback;
    std::string max_open_time;
    std::string variables_refreshed_time;
    bool MAXABTestingSetUp = false;

    static constexpr const char* kCachePrefix = "max";

    // Defaults again, subscribe to the service's refresh and fetch. Once per run, after consent.
    void SetUp();
    // Reads every variable, then tells the subscribers.
    void MaxSdkCallbacks_OnVariablesUpdatedEvent();
    void GetInt(int& source, const std::string& sourceString);
    void Get_ab_experiment_name(const std::string& sourceString);

    // A decimal 32-bit integer with an optional sign and white space around it, nothing else.
    static bool ParseInt32(std::string_view text, int& out);
    // "HH:mm:ss dd MMMM, yyyy" in UTC, e.g. "14:05:09 03 March, 2024".
    static std::string FormatRefreshTime(UtcClock::TimePoint time);

    void OnDestroy() override;

  private:
    // The service subscription belongs to this instance; a copy makes its own.
    struct Subscription {
        ServiceEvent<>::Token token = 0;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) = delete;
    };
    Subscription service_subscription_;
};

}  // namespace sprout
