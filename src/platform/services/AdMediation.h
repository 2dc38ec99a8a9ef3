#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sprout {

// A notification with several subscribers, like the services' events: add returns a token
// that removes the subscriber again. Subscribers added or removed while it is being invoked
// take effect from the next invocation.
// A copy starts with no subscribers (they hold pointers to their own objects), as a copied
// component's runtime state starts fresh.
template <typename... A>
class ServiceEvent {
  public:
    using Handler = std::function<void(A...)>;
    using Token = uint64_t;

    ServiceEvent() = default;
    ServiceEvent(const ServiceEvent&) {}
    ServiceEvent& operator=(const ServiceEvent&) { return *this; }

    Token Add(Handler handler) {
        Token t = ++last_token_;
        handlers_.push_back({t, std::make_shared<Handler>(std::move(handler))});
        return t;
    }
    void Remove(Token token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { handlers_.clear(); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }
    void Invoke(A... args) const {
        // A copy, so a handler may unsubscribe (or destroy its owner) safely.
        auto now = handlers_;
        for (auto& e : now) (*e.handler)(args...);
    }

  private:
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    Token last_token_ = 0;
};

// What the ad service says about data-protection consent rules for this player.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

// Delivered with the initialised notification.
struct AdSdkConfiguration {
    ConsentDialogState consent_dialog_state = ConsentDialogState::Unknown;
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

struct AdColor {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
};

// Error codes the service reports.
namespace ad_error {
inline constexpr int kNoFill = 204;
inline constexpr int kNotInitialised = -5;
inline constexpr int kNotReady = -24;
inline constexpr int kAlreadyShowing = -23;
inline constexpr int kDisplayFailed = -4205;
}  // namespace ad_error

// The operations of the ad mediation service the game uses. Notifications are delivered on
// the main thread in a later frame than the request that caused them.
class AdMediation {
  public:
    virtual ~AdMediation() = default;

    // --- set-up
    virtual void SetSdkKey(const std::string& sdk_key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    ServiceEvent<const AdSdkConfiguration&> OnSdkInitializedEvent;

    // --- consent
    virtual void SetHasUserConsent(bool consented) = 0;
    virtual bool HasUserConsent() const = 0;
    // True once an answer was given, on this or an earlier run.
    virtual bool IsUserConsentSet() const = 0;

    // --- interstitials
    virtual void LoadInterstitial(const std::string& ad_unit) = 0;
    virtual bool IsInterstitialReady(const std::string& ad_unit) const = 0;
    virtual void ShowInterstitial(const std::string& ad_unit, const std::string& placement = "") = 0;
    ServiceEvent<const std::string&> OnInterstitialLoadedEvent;
    ServiceEvent<const std::string&, const AdErrorInfo&> OnInterstitialLoadFailedEvent;
    ServiceEvent<const std::string&> OnInterstitialDisplayedEvent;
    ServiceEvent<const std::string&, const AdErrorInfo&> OnInterstitialAdFailedToDisplayEvent;
    ServiceEvent<const std::string&> OnInterstitialHiddenEvent;

    // --- rewarded videos
    virtual void LoadRewardedAd(const std::string& ad_unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& ad_unit) const = 0;
    virtual void ShowRewardedAd(const std::string& ad_unit, const std::string& placement = "") = 0;
    ServiceEvent<const std::string&> OnRewardedAdLoadedEvent;
    ServiceEvent<const std::string&, const AdErrorInfo&> OnRewardedAdLoadFailedEvent;
    ServiceEvent<const std::string&, const AdErrorInfo&> OnRewardedAdFailedToDisplayEvent;
    ServiceEvent<const std::string&> OnRewardedAdDisplayedEvent;
    ServiceEvent<const std::string&> OnRewardedAdClickedEvent;
    ServiceEvent<const std::string&> OnRewardedAdHiddenEvent;
    ServiceEvent<const std::string&, const AdReward&> OnRewardedAdReceivedRewardEvent;

    // --- banner
    virtual void CreateBanner(const std::string& ad_unit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& ad_unit, AdColor color) = 0;
    virtual void ShowBanner(const std::string& ad_unit) = 0;
    virtual void HideBanner(const std::string& ad_unit) = 0;

    // --- diagnostics
    virtual void ShowMediationDebugger() = 0;

    // The service the game talks to. Start-up installs the configured one; until then (and in
    // tests that install nothing) a simulated network with its default settings answers.
    static AdMediation& Current();
    static void SetCurrent(std::shared_ptr<AdMediation> service);
};

}  // namespace sprout
