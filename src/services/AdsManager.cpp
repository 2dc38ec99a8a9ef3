// The game's ads controller: starts the mediation service, runs the consent flow, paces
// interstitials, shows rewarded videos and the banner, freezes game time under an ad and reports
// each video to analytics. Made by the boot scene; level and home code reach it through LevelAds.
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Paths.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/GDPRManager.h"
#include "services/GlobalServices.h"
#include "services/MaxABTestingManager.h"

namespace sprout {
namespace {

// Can be null; the callers then fall back to default values.
MaxABTestingManager* Variables() { return GlobalServices::Variables(); }

AnalyticsManager* AppEventsSender() { return GlobalServices::Analytics(); }

// Narrowed to float to match the last_time fields it is stored in.
float Now() { return static_cast<float>(Time::time); }

// Changes asked for before the boot installed the network; they wait for it.
std::vector<std::function<void(AdMediation&)>>& PendingNetworkChanges() {
    // A function-local static is built on first use, so a change can be queued before any
    // AdsManager exists.
    static std::vector<std::function<void(AdMediation&)>> pending;
    return pending;
}

}  // namespace

Ref<AdsManager> AdsManager::instance;

// Fills the ad unit ids from the settings at construction. The copy constructor does not come
// through here and takes the banner id from its source instead; the other two ids are static and
// shared.
AdsManager::AdsManager() { SetAndroidSettings(); }

// Authored fields only; the subscriptions and the stored callbacks belong to the original.
AdsManager::AdsManager(const AdsManager& o)
    : Behaviour<AdsManager>(o),
      intistitial_ad_button(o.intistitial_ad_button),
      rewarded_video_ad_button(o.rewarded_video_ad_button),
      FORCE_SHOW_BANNER_ADS(o.FORCE_SHOW_BANNER_ADS),
      FORCE_GDPR(o.FORCE_GDPR),
      bannerAdUnitId(o.bannerAdUnitId),
      banner_color(o.banner_color) {}

// The latest component to wake becomes the instance, which is why OnDestroy clears the pointer
// only when it still refers to itself.
void AdsManager::Awake() { instance = this; }

void AdsManager::OnDestroy() {
    // The service may have been replaced since; only the one we joined knows our handlers.
    if (subscribed_service_ == &AdMediation::Current())
        for (auto& unsubscribe : unsubscribers_) unsubscribe();
    unsubscribers_.clear();
    if (instance.get() == this) instance = nullptr;
}

// Adds a member function as an event handler and stores the matching removal for OnDestroy. The
// handler holds a weak life token and checks it before touching `this`, so an event raised after
// the component has gone does nothing. The stored removal keeps a plain pointer to the event, so
// it may run only while the service that owns the event exists; OnDestroy compares the services
// for that reason.
template <typename Event, typename Handler>
void AdsManager::Subscribe(Event& event, Handler handler) {
    std::weak_ptr<const int> life = LifeToken();
    auto token = event.Add([this, life, handler](auto&&... args) {
        if (!life.expired()) (this->*handler)(args...);
    });
    Event* e = &event;
    unsubscribers_.push_back([e, token] { e->Remove(token); });
}

void AdsManager::InstallConfiguredNetwork() {
    std::vector<std::string> problems;
    SimulatedAdNetwork::Config config = SimulatedAdNetwork::Config::FromJson(Settings::Current().ads, &problems);
    // Problems in the settings are logged and the boot goes on with the configuration that was
    // read.
    for (auto& p : problems) Log::Errorf("settings: {}", p);
    // Like a real SDK, the network remembers the consent answer on the device.
    if (config.consent_path.empty()) config.consent_path = Paths::InData("ad_consent.json");
    AdMediation::SetCurrent(std::make_shared<SimulatedAdNetwork>(config));
    // The queue is moved out before it is run, so a change that queues another one cannot alter
    // the list being walked. The changes run in the order in which they were asked for.
    auto pending = std::move(PendingNetworkChanges());
    PendingNetworkChanges().clear();
    for (auto& apply : pending) apply(AdMediation::Current());
}

bool AdsManager::UsesConfiguredNetwork() {
    AdsManager* ads = instance.get();
    // Both halves matter: installing the network is not enough until StartAdService has recorded
    // it, and replacing the current service afterwards makes this false again.
    return ads && ads->subscribed_service_ == &AdMediation::Current();
}

void AdsManager::WithConfiguredNetwork(std::function<void(AdMediation&)> apply) {
    if (UsesConfiguredNetwork())
        apply(AdMediation::Current());
    else
        PendingNetworkChanges().push_back(std::move(apply));
}

void AdsManager::SetAndroidSettings() {
    const Settings& s = Settings::Current();
    interstitialAdUnitId = s.android_interstitial_ad_unit_id;
    rewardedAdUnitId = s.android_rewarded_ad_unit_id;
    bannerAdUnitId = s.android_banner_ad_unit_id;
}

void AdsManager::SetiOSSettings() {
    const Settings& s = Settings::Current();
    interstitialAdUnitId = s.ios_interstitial_ad_unit_id;
    rewardedAdUnitId = s.ios_rewarded_ad_unit_id;
    bannerAdUnitId = s.ios_banner_ad_unit_id;
}

// Needs the wanted service to be current already, because the subscription is made on that object.
// The handler is added before InitializeSdk so that the initialised notification cannot be missed,
// and the key is set before it as well.
void AdsManager::StartAdService() {
    SetAndroidSettings();
    AdMediation& service = AdMediation::Current();
    subscribed_service_ = &service;
    Subscribe(service.OnSdkInitializedEvent, &AdsManager::OnSdkInitialized);
    service.SetSdkKey(Settings::Current().ad_sdk_key);
    service.InitializeSdk();
}

// Chooses between asking for consent and setting up at once. Where consent rules apply and consent
// was given earlier, set-up follows directly; FORCE_GDPR asks again even then, and also treats the
// player as being in a consent country.
void AdsManager::OnSdkInitialized(const AdSdkConfiguration& configuration) {
    if (configuration.consent_dialog_state == ConsentDialogState::Applies || FORCE_GDPR) {
        IS_GDPR_COUNTRY = true;
        if (!AdMediation::Current().HasUserConsent() || FORCE_GDPR) {
            if (GDPRManager* gdpr = GlobalServices::Consent()) {
                // The callback holds a Ref and tests it, because the consent flow can outlive this
                // component.
                Ref<AdsManager> self = this;
                gdpr->SetUp(
                    [self](bool response) {
                        if (AdsManager* a = self.get()) a->GDPRCallback(response);
                    },
                    0);
                // Set-up now waits for GDPRCallback; falling through would load ads before the
                // player has answered.
                return;
            }
            // Without the consent pages the game would wait at the boot screen for ever.
            Log::Error("AdsManager: consent is needed but there is no consent flow; going on without it");
        }
    } else {
        IS_GDPR_COUNTRY = false;
    }
    ActuallySetUpSystem();
}

// Either answer continues the boot; here the response is only logged.
void AdsManager::GDPRCallback(bool response) {
    Log::Infof("AdsManager: consent flow ended ({})", response ? "consented" : "not consented");
    ActuallySetUpSystem();
}

void AdsManager::ActuallySetUpSystem() {
    // The consent flow keeps its callback, so finishing it again later calls back again; the
    // set-up (and with it the boot's ContinueToGamePlay) must happen only once.
    if (system_init) return;
    // Set before the rest, so a second call made during set-up also returns early. The readiness
    // checks answer false until this is set.
    system_init = true;
    AdMediation& service = AdMediation::Current();
    subscribed_service_ = &service;

    // Handlers come before the first load, so its result, good or bad, reaches the retry logic.
    // The rewarded block below keeps the same order.
    Subscribe(service.OnInterstitialLoadedEvent, &AdsManager::OnInterstitialLoadedEvent);
    Subscribe(service.OnInterstitialLoadFailedEvent, &AdsManager::OnInterstitialFailedEvent);
    Subscribe(service.OnInterstitialAdFailedToDisplayEvent, &AdsManager::InterstitialFailedToDisplayEvent);
    Subscribe(service.OnInterstitialHiddenEvent, &AdsManager::OnInterstitialDismissedEvent);
    LoadInterstitial();

    Subscribe(service.OnRewardedAdLoadedEvent, &AdsManager::OnRewardedAdLoadedEvent);
    Subscribe(service.OnRewardedAdLoadFailedEvent, &AdsManager::OnRewardedAdFailedEvent);
    Subscribe(service.OnRewardedAdFailedToDisplayEvent, &AdsManager::OnRewardedAdFailedToDisplayEvent);
    Subscribe(service.OnRewardedAdDisplayedEvent, &AdsManager::OnRewardedAdDisplayedEvent);
    Subscribe(service.OnRewardedAdClickedEvent, &AdsManager::OnRewardedAdClickedEvent);
    Subscribe(service.OnRewardedAdHiddenEvent, &AdsManager::OnRewardedAdDismissedEvent);
    Subscribe(service.OnRewardedAdReceivedRewardEvent, &AdsManager::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();

    // The banner must be created before the remote variables are handled, because ShowBannerAd
    // ignores requests until banner_was_created is set.
    InitializeBannerAds();

    if (MaxABTestingManager* variables = Variables()) {
        variables->SetUp();
        Ref<AdsManager> self = this;
        // Added before the notification call below, so that an update raised by it would be heard.
        variables->OnVariablesUpdatedEventCallback.Add([self] {
            if (AdsManager* a = self.get()) a->ServerValuesRefreshed();
        });
        variables->MaxSdkCallbacks_OnVariablesUpdatedEvent();
    } else {
        Log::Error("AdsManager: no remote variables; the defaults stay");
        ServerValuesRefreshed();
    }

    if (GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get())
        g->ContinueToGamePlay();
    else
        Log::Error("AdsManager: no GlobalSystemsManager to continue the boot");
}

// --- pacing and readiness

bool AdsManager::CanPlayInterstitial(int level, int questions_passed) {
    // Cheap rules come first and readiness last; all must pass. With the defaults, level 1 is
    // refused because the level must be greater than 1, and level 2 with 3 questions passed goes
    // on to the timers.
    if (questions_passed < 3) return false;
    // Without the remote-variables manager its defaults apply.
    const MaxABTestingManager* v = Variables();
    const int ad_inter = v ? v->ad_inter : 1;
    const int min_level_interstitial = v ? v->min_level_interstitial : 1;
    const int interstitial_timer = v ? v->interstitial_timer : 30;
    const int rv_inter_delay = v ? v->rv_inter_delay : 0;
    if (ad_inter != 1) return false;
    if (!(min_level_interstitial < level)) return false;
    const double now = Time::time;
    // An interstitial that ended at 100 s blocks the next until 130 s with the default timer of
    // 30. The field starts at 0, so the first 30 s of the clock are blocked too. The rewarded
    // delay below works alike, but its default of 0 adds no wait.
    if (now < static_cast<double>(last_time_interstitial_was_played) + interstitial_timer) return false;
    if (now < static_cast<double>(last_time_rewarded_video_was_played) + rv_inter_delay) return false;
    return IsInterstitialReady();
}

bool AdsManager::CanPlayRewardedAd() { return IsRewardedAdReady(); }

bool AdsManager::IsRewardedAdReady() {
    // The system_init test comes first, so the service is not asked before set-up is done.
    return system_init && AdMediation::Current().IsRewardedAdReady(rewardedAdUnitId);
}

bool AdsManager::IsInterstitialReady() {
    return system_init && AdMediation::Current().IsInterstitialReady(interstitialAdUnitId);
}

// --- shows

void AdsManager::PlayInterstitialAd(const std::string& placement_name, AdCallback callback,
                                    AdRequesterType requested_type) {
    // The request is stored before the show because the later notifications carry no placement or
    // requester; their handlers read these fields for the callback and the analytics. A new
    // request overwrites the previous one. Pacing and readiness are judged by CanPlayInterstitial,
    // not here.
    active_placement_name = placement_name;
    active_ad_requester_type = requested_type;
    PlayInterstitialCallback = std::move(callback);
    AdMediation::Current().ShowInterstitial(interstitialAdUnitId, placement_name);
    FreezeTime(true);
}

void AdsManager::PlayRewardedAd(const std::string& placement_name, AdCallback callback, const std::string& video_reason,
                                const std::string& resource_name, int quantity, AdRequesterType requested_type) {
    active_video_reason = video_reason;
    active_resource_name = resource_name;
    active_resource_quantity = quantity;
    // Cleared for each video; the dismissed handler uses it to tell whether the analytics event
    // was already sent at the reward.
    reward_received = false;
    active_placement_name = placement_name;
    // Stamped at the request and again when the video ends or fails, so the delay before an
    // interstitial counts from the later moment.
    last_time_rewarded_video_was_played = Now();
    PlayRewardedAdCallback = std::move(callback);
    active_ad_requester_type = requested_type;
    AdMediation::Current().ShowRewardedAd(rewardedAdUnitId, placement_name);
    FreezeTime(true);
}

void AdsManager::TestInterstitialAd() { AdMediation::Current().ShowInterstitial(interstitialAdUnitId, "test"); }

void AdsManager::TestRV() { AdMediation::Current().ShowRewardedAd(rewardedAdUnitId, "test"); }

// Freezing slows the clock to a thousandth, so 30 real seconds move scaled time by 0.03 s.
// Unfreezing sets the scale to 1, whatever it was before. Each path that ends an ad must call this
// with false, or the game stays slow and muted.
void AdsManager::FreezeTime(bool freeze) {
    Time::timeScale = freeze ? kFrozenTimeScale : 1.f;
    // The ad has the screen and the speaker; the game's sound comes back where it was.
    Audio::Instance().SetAdMute(freeze);
}

// --- interstitial notifications

void AdsManager::LoadInterstitial() { AdMediation::Current().LoadInterstitial(interstitialAdUnitId); }

// A successful load ends the run of failures, so the next failure waits 2 s again.
void AdsManager::OnInterstitialLoadedEvent(const std::string&) { retryAttempt = 0; }

// Counts failures in a row and schedules another load: the third waits 8 s. There is no limit on
// the number of tries, only on the delay.
void AdsManager::OnInterstitialFailedEvent(const std::string&, const AdErrorInfo& error) {
    ++retryAttempt;
    double delay = RetryDelay(retryAttempt);
    Log::Infof("AdsManager: interstitial load failed ({}); retrying in {} s", error.code, delay);
    Invoke(delay, [this] { LoadInterstitial(); });
}

// Undoes the freeze before the callback runs, so the requester continues at normal speed. The
// failed show still restarts the interstitial timer. The `true` given to analytics marks the
// failure, where the dismissed handler passes false. The load at the end replaces the ad for a
// later request.
void AdsManager::InterstitialFailedToDisplayEvent(const std::string&, const AdErrorInfo& error) {
    Log::Infof("AdsManager: interstitial failed to display ({})", error.code);
    FreezeTime(false);
    last_time_interstitial_was_played = Now();
    if (PlayInterstitialCallback) PlayInterstitialCallback(AdResult::NotShown);
    if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics())
        dna->InterstitialVideoEvent(GetProperLevelIndex(), true, active_placement_name);
    LoadInterstitial();
}

void AdsManager::OnInterstitialDismissedEvent(const std::string&) {
    FreezeTime(false);
    last_time_interstitial_was_played = Now();
    // An interstitial has no reward step, so being closed counts as Completed.
    if (PlayInterstitialCallback) PlayInterstitialCallback(AdResult::Completed);
    if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics()) {
        int level = GetProperLevelIndex();
        dna->InterstitialVideoEvent(level, false, active_placement_name);
        dna->InterstitialVideoCompleteEvent(level, active_placement_name);
    }
    LoadInterstitial();
}

// --- rewarded notifications

void AdsManager::LoadRewardedAd() { AdMediation::Current().LoadRewardedAd(rewardedAdUnitId); }

void AdsManager::OnRewardedAdLoadedEvent(const std::string&) { RV_retryAttempt = 0; }

void AdsManager::OnRewardedAdFailedEvent(const std::string&, const AdErrorInfo& error) {
    ++RV_retryAttempt;
    double delay = RetryDelay(RV_retryAttempt);
    Log::Infof("AdsManager: rewarded video load failed ({}); retrying in {} s", error.code, delay);
    Invoke(delay, [this] { LoadRewardedAd(); });
}

// Follows the interstitial failure path, but reports the video reason and resource stored by
// PlayRewardedAd.
void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdErrorInfo& error) {
    Log::Infof("AdsManager: rewarded video failed to display ({})", error.code);
    FreezeTime(false);
    last_time_rewarded_video_was_played = Now();
    if (PlayRewardedAdCallback) PlayRewardedAdCallback(AdResult::NotShown);
    if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics())
        dna->RewardedVideoEvent(GetProperLevelIndex(), true, active_video_reason, active_resource_name,
                                active_resource_quantity);
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&) {
    SendRewardedAnalyticsData(AnalyticsManager::rv_start_event, active_placement_name);
}

void AdsManager::OnRewardedAdClickedEvent(const std::string&) {
    SendRewardedAnalyticsData(AnalyticsManager::rv_click_event, active_placement_name);
}

// The reward arrives while the video may still be on screen, so time stays frozen here and no new
// load starts; the dismissed handler does both. The requester hears Completed now and Closed
// later, so it must accept two calls for one video.
void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&) {
    reward_received = true;
    if (PlayRewardedAdCallback) PlayRewardedAdCallback(AdResult::Completed);
    SendRewardedAnalyticsData(AnalyticsManager::rv_complete_event, active_placement_name);
    if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics()) {
        int level = GetProperLevelIndex();
        dna->RewardedVideoEvent(level, false, active_video_reason, active_resource_name, active_resource_quantity);
        dna->RewardedVideoCompleteEvent(level, active_video_reason);
    }
}

// Ends a video whether or not it was rewarded. After a reward, Closed is the second call to the
// requester; after an early close it is the only one, and the analytics event is sent from here.
void AdsManager::OnRewardedAdDismissedEvent(const std::string&) {
    FreezeTime(false);
    last_time_rewarded_video_was_played = Now();
    LoadRewardedAd();
    if (PlayRewardedAdCallback) PlayRewardedAdCallback(AdResult::Closed);
    // One "rewarded_video" per video: at the reward when there was one, else here.
    if (!reward_received)
        if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics())
            dna->RewardedVideoEvent(GetProperLevelIndex(), false, active_video_reason, active_resource_name,
                                    active_resource_quantity);
}

// --- analytics helpers

void AdsManager::SendRewardedAnalyticsData(const std::string& event_name, const std::string& placement_name) {
    // Without an analytics manager the event is dropped and play is unaffected.
    AnalyticsManager* analytics = AppEventsSender();
    if (!analytics) return;
    analytics->LogRewardedVideoEvent(event_name, GetProperLevelIndex(), placement_name);
}

int AdsManager::GetProperLevelIndex() {
    // A request made from a level uses the installed level source, or -1 if none is installed.
    // Others use the saved index, which counts from 0: index 4 is reported as level 5, and 1 is
    // used when there is no save manager.
    if (active_ad_requester_type == AdRequesterType::level) {
        return level_number_source ? level_number_source() : -1;
    }
    SaveDataManager* m = SaveDataManager::saveDataManager;
    return m ? m->save_data.current_level_index + 1 : 1;
}

// Clamping the exponent to 0..6 bounds the result: 0 or less gives 1 s, 3 gives 8 s, and 6 or 9
// both give 64 s.
double AdsManager::RetryDelay(int failures) { return std::pow(2.0, std::min(6, std::max(0, failures))); }

// --- banner

bool AdsManager::ShouldShowBannerAd() {
    MaxABTestingManager* v = Variables();
    int ad_banner = v ? v->ad_banner : 1;
    // A remote value of 1 shows the banner; with any other value the authored
    // FORCE_SHOW_BANNER_ADS decides.
    tempShouldShowBannerAd = ad_banner == 1 ? true : FORCE_SHOW_BANNER_ADS;
    return tempShouldShowBannerAd;
}

void AdsManager::ShowBannerAd(bool show) {
    // Requests made before the banner exists are dropped, not remembered; ServerValuesRefreshed
    // decides afresh after creation.
    if (!banner_was_created) return;
    banner_was_shown = show;
    if (show)
        AdMediation::Current().ShowBanner(bannerAdUnitId);
    else
        AdMediation::Current().HideBanner(bannerAdUnitId);
}

// Goes to the service without the creation check and leaves banner_was_shown as it was, so that
// field reflects ShowBannerAd alone.
void AdsManager::ForceBannerAd(bool show) {
    if (show)
        AdMediation::Current().ShowBanner(bannerAdUnitId);
    else
        AdMediation::Current().HideBanner(bannerAdUnitId);
}

void AdsManager::InitializeBannerAds() {
    AdMediation& service = AdMediation::Current();
    service.CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
    service.SetBannerBackgroundColor(bannerAdUnitId, banner_color);
    // Set last, since it opens ShowBannerAd to requests. Creating the banner does not show it
    // here.
    banner_was_created = true;
}

// Runs once during set-up when there are no remote variables, and otherwise on each update of
// them, so a changed ad_banner value can show or hide the banner mid-run.
void AdsManager::ServerValuesRefreshed() { ShowBannerAd(ShouldShowBannerAd()); }

void AdsManager::OpenMediationDebugger() { AdMediation::Current().ShowMediationDebugger(); }

}  // namespace sprout
