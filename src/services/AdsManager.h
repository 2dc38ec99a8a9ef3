#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"
#include "platform/services/AdMediation.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/UiCallbacks.h"
#include "services/AdResult.h"

namespace sprout {

// The game's one gateway to the ad mediation service: starts it, runs the consent flow when
// the service says consent rules apply, and only then lets the boot go on. Shows interstitials
// (paced by the remote variables), rewarded videos and the bottom banner; keeps one ad of each
// kind loaded, retrying failed loads with a growing delay; freezes game time while an ad covers
// the screen; reports every video to analytics.
class AdsManager : public Behaviour<AdsManager> {
  public:
    static Ref<AdsManager> instance;
    // The number of the level being played; the level scenes install it when they are registered.
    static inline std::function<int()> level_number_source;

    Ref<GenericButton> intistitial_ad_button;     // authored test control; not read
    Ref<GenericButton> rewarded_video_ad_button;  // authored test control; not read
    bool system_init = false;
    float last_time_interstitial_was_played = 0.f;
    float last_time_rewarded_video_was_played = 0.f;
    bool FORCE_SHOW_BANNER_ADS = false;
    bool FORCE_GDPR = false;
    bool IS_GDPR_COUNTRY = false;
    bool reward_received = false;
    std::string active_video_reason;
    std::string active_resource_name;
    int32_t active_resource_quantity = 0;
    std::string active_placement_name;
    AdCallback PlayRewardedAdCallback;
    AdRequesterType active_ad_requester_type = AdRequesterType::level;
    AdCallback PlayInterstitialCallback;
    std::string bannerAdUnitId;
    AdColor banner_color{1.f, 1.f, 1.f, 1.f};
    bool banner_was_shown = false;
    bool banner_was_created = false;
    bool tempShouldShowBannerAd = false;
    static inline std::string interstitialAdUnitId;
    int32_t retryAttempt = 0;
    static inline std::string rewardedAdUnitId;
    int32_t RV_retryAttempt = 0;

    // Time scale while an ad covers the screen.
    static constexpr float kFrozenTimeScale = 0.001f;

    AdsManager();
    AdsManager(const AdsManager& other);

    void Awake() override;
    void OnDestroy() override;

    // The boot's ad step: installs the simulated network with the settings file's "ads" values.
    static void InstallConfiguredNetwork();
    // True once this run's configured network is installed and the ads controller uses it.
    static bool UsesConfiguredNetwork();
    // Runs `apply` on the configured network now, or as soon as it is installed.
    static void WithConfiguredNetwork(std::function<void(AdMediation&)> apply);
    // Start-up steps 2 and 3: the platform's ad units, then initialise the service. Its
    // initialised notification leads through the consent flow to ContinueToGamePlay.
    void StartAdService();

    void SetAndroidSettings();
    void SetiOSSettings();

    void PlayRewardedAd(const std::string& placement_name, AdCallback callback, const std::string& active_video_reason,
                        const std::string& active_resource_name, int active_resource_quantity,
                        AdRequesterType requested_type);
    void PlayInterstitialAd(const std::string& placement_name, AdCallback callback, AdRequesterType requested_type);
    bool CanPlayInterstitial(int level, int questions_passed);
    bool CanPlayRewardedAd();
    bool IsRewardedAdReady();
    bool IsInterstitialReady();
    bool ShouldShowBannerAd();
    void ShowBannerAd(bool show);
    void ForceBannerAd(bool show);
    bool WasBannerAdCreated() const { return banner_was_created; }
    void InitializeBannerAds();
    void ServerValuesRefreshed();
    void OpenMediationDebugger();
    void TestInterstitialAd();
    void TestRV();
    void FreezeTime(bool freeze);
    void GDPRCallback(bool response);
    void SendRewardedAnalyticsData(const std::string& event_name, const std::string& placement_name);
    int GetProperLevelIndex();

    // Seconds before the next load after `failures` failed loads in a row: 2, 4, ... 64, 64.
    static double RetryDelay(int failures);

  private:
    void OnSdkInitialized(const AdSdkConfiguration& configuration);
    void ActuallySetUpSystem();
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnInterstitialLoadedEvent(const std::string& ad_unit);
    void OnInterstitialFailedEvent(const std::string& ad_unit, const AdErrorInfo& error);
    void InterstitialFailedToDisplayEvent(const std::string& ad_unit, const AdErrorInfo& error);
    void OnInterstitialDismissedEvent(const std::string& ad_unit);
    void OnRewardedAdLoadedEvent(const std::string& ad_unit);
    void OnRewardedAdFailedEvent(const std::string& ad_unit, const AdErrorInfo& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& ad_unit, const AdErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& ad_unit);
    void OnRewardedAdClickedEvent(const std::string& ad_unit);
    void OnRewardedAdDismissedEvent(const std::string& ad_unit);
    void OnRewardedAdReceivedRewardEvent(const std::string& ad_unit, const AdReward& reward);

    // Subscriptions to the service, removed when this component goes (a copy makes its own).
    template <typename Event, typename Handler>
    void Subscribe(Event& event, Handler handler);
    std::vector<std::function<void()>> unsubscribers_;
    AdMediation* subscribed_service_ = nullptr;
};

}  // namespace sprout
