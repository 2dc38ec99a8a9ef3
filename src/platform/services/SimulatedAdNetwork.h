#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdMediation.h"
#include "platform/services/Json.h"

namespace sprout {

enum class AdKind { None, Interstitial, Rewarded, Banner };
// The outcome the driver can impose on the next show.
enum class AdOutcome { Grant, CloseEarly, FailToDisplay };

const char* AdKindName(AdKind kind);
bool ParseAdKind(const std::string& text, AdKind& out);
const char* AdOutcomeName(AdOutcome outcome);
// "unknown", "applies", "does_not_apply".
const char* ConsentDialogStateName(ConsentDialogState state);
bool ParseConsentDialogState(const std::string& text, ConsentDialogState& out);
bool ParseAdOutcome(const std::string& text, AdOutcome& out);

// The ad network that runs here: loads answer after a delay and fill by chance, shows cover
// the screen until closed (an interstitial by its close control, a rewarded video after its
// countdown grants the reward, or earlier without it). All timing is in unscaled real time,
// since game time is frozen while an ad shows. Every show ends with hidden or failed to
// display; a show nobody closes ends by itself after `show_timeout` seconds.
class SimulatedAdNetwork : public AdMediation {
  public:
    struct Config {
        double init_delay = 0.1;         // seconds until the initialised notification
        double load_delay = 0.5;         // seconds until a load answers
        double interstitial_fill = 1.0;  // chance that a load fills, 0..1
        double rewarded_fill = 1.0;
        double display_failure_rate = 0.0;  // chance that a show fails to display, 0..1
        double rewarded_duration = 5.0;     // countdown of a rewarded video
        double show_timeout = 30.0;         // longest a show stays open without being closed
        ConsentDialogState consent_dialog_state = ConsentDialogState::DoesNotApply;
        std::string consent_path;  // file keeping the consent answer; empty: this run only
        uint64_t seed = 0;         // 0: drawn from the game's random source

        // From the settings file's "ads" object. Keys left out keep their defaults (the consent
        // file: "ad_consent.json" in the data directory); a key that is unknown or has a bad
        // value is reported in `problems` (and left at its default).
        static Config FromJson(const Json& json, std::vector<std::string>* problems);
    };

    // What covers the screen now, for the overlay widget.
    struct ShowState {
        AdKind kind = AdKind::None;
        std::string ad_unit;
        std::string placement;
        double duration = 0;   // rewarded countdown length
        double remaining = 0;  // rewarded countdown left
        bool reward_granted = false;
        bool forced = false;  // resolving by a forced outcome, not by the player
    };

    SimulatedAdNetwork();
    explicit SimulatedAdNetwork(Config config);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // The installed ad service when it is this simulated network, else null (for what draws it
    // and what drives it every frame: no cast per call).
    static SimulatedAdNetwork* Installed();

    // AdMediation
    void SetSdkKey(const std::string& sdk_key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void SetHasUserConsent(bool consented) override;
    bool HasUserConsent() const override { return has_user_consent_; }
    bool IsUserConsentSet() const override { return consent_set_; }
    void LoadInterstitial(const std::string& ad_unit) override { Load(AdKind::Interstitial, ad_unit); }
    bool IsInterstitialReady(const std::string& ad_unit) const override {
        return IsReady(AdKind::Interstitial, ad_unit);
    }
    void ShowInterstitial(const std::string& ad_unit, const std::string& placement = "") override {
        Show(AdKind::Interstitial, ad_unit, placement);
    }
    void LoadRewardedAd(const std::string& ad_unit) override { Load(AdKind::Rewarded, ad_unit); }
    bool IsRewardedAdReady(const std::string& ad_unit) const override { return IsReady(AdKind::Rewarded, ad_unit); }
    void ShowRewardedAd(const std::string& ad_unit, const std::string& placement = "") override {
        Show(AdKind::Rewarded, ad_unit, placement);
    }
    void CreateBanner(const std::string& ad_unit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& ad_unit, AdColor color) override;
    void ShowBanner(const std::string& ad_unit) override;
    void HideBanner(const std::string& ad_unit) override;
    void ShowMediationDebugger() override;

    // --- the overlay and the player
    const ShowState& Showing() const { return show_; }
    // The ads that went on screen, newest last: the latest kRecentShows of them, each with its
    // number in the run (1 for the first), so a reader can ask for those after a number.
    struct Shown {
        uint64_t number = 0;
        AdKind kind = AdKind::None;
        std::string placement;
    };
    static constexpr size_t kRecentShows = 32;
    const std::vector<Shown>& RecentShows() const { return recent_shows_; }
    uint64_t ShowsSoFar() const { return shows_so_far_; }
    bool IsShowing() const { return show_.kind != AdKind::None; }
    // The close control: an interstitial is hidden; a rewarded video is hidden, with its reward
    // only when the countdown has finished.
    void Close();
    // The player taps the ad itself.
    void Click();

    struct BannerState {
        bool created = false;
        bool visible = false;
        std::string ad_unit;
        BannerPosition position = BannerPosition::BottomCenter;
        AdColor color;
    };
    const BannerState& Banner() const { return banner_; }

    bool IsDebuggerOpen() const { return debugger_open_; }
    void CloseDebugger() { debugger_open_ = false; }
    // One line per format and unit, for the diagnostic screen.
    std::vector<std::string> DebuggerLines() const;

    // --- controls for the driver and tests
    void ForceNextOutcome(AdOutcome outcome) {
        forced_next_ = outcome;
        has_forced_next_ = true;
    }
    void ClearForcedOutcome() { has_forced_next_ = false; }
    void SetFill(AdKind kind, double rate);
    double Fill(AdKind kind) const;
    void SetDisplayFailureRate(double rate);
    void SetConsentDialogState(ConsentDialogState state) { config_.consent_dialog_state = state; }
    const Config& config() const { return config_; }
    int PendingWork() const { return static_cast<int>(timers_.size()); }

  private:
    struct UnitState {
        bool ready = false;
        bool loading = false;
    };
    struct Timer {
        double due;
        std::function<void()> fn;
    };

    void Load(AdKind kind, const std::string& ad_unit);
    bool IsReady(AdKind kind, const std::string& ad_unit) const;
    void Show(AdKind kind, const std::string& ad_unit, const std::string& placement);
    void FailToDisplay(AdKind kind, const std::string& ad_unit, AdErrorInfo error);
    void GrantReward();
    void EndShow();
    void After(double delay, std::function<void()> fn);
    // Delivers `fn` in the next frame, dropped if this network is gone by then.
    void Deliver(std::function<void()> fn);
    void EnsurePumping();
    void Pump();
    void LoadConsent();
    void SaveConsent() const;
    double Draw();

    Config config_;
    std::mt19937_64 rng_;
    bool seeded_ = false;
    std::string sdk_key_;
    bool initialize_requested_ = false;
    bool initialized_ = false;
    bool has_user_consent_ = false;
    bool consent_set_ = false;
    std::map<std::pair<AdKind, std::string>, UnitState> units_;
    ShowState show_;
    double show_started_ = 0;
    uint64_t show_id_ = 0;
    uint64_t shows_so_far_ = 0;
    std::vector<Shown> recent_shows_;
    bool has_forced_next_ = false;
    AdOutcome forced_next_ = AdOutcome::Grant;
    BannerState banner_;
    bool debugger_open_ = false;
    std::vector<Timer> timers_;
    bool pump_posted_ = false;
    uint64_t serial_ = 0;  // this network's number among the live ones
};

}  // namespace sprout
