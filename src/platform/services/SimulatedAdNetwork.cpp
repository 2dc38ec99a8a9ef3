// The ad network this build runs on: asynchronous loads with configured fill and failure, the
// consent flag and dialogue state, the full-screen ad shown by AdOverlayWidget and the banner.
// Installed by AdsManager at boot; the driver's ad commands steer it.
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"

namespace sprout {

namespace {
// The static is built on the first call and handed out by reference, so Current() and SetCurrent()
// replace the installed service by assigning through it.
std::shared_ptr<AdMediation>& CurrentAdService() {
    static std::shared_ptr<AdMediation> service;
    return service;
}
// Networks alive now by serial number: what a network posts to the engine (its pump, every
// frame, and its notifications) finds the network here, so a callback holds a plain number (no
// shared state to copy and free each frame) and does nothing once the network is gone.
// Never freed: a network that outlives it (the installed one, destroyed at exit) still leaves it.
std::vector<std::pair<uint64_t, SimulatedAdNetwork*>>& LiveNetworks() {
    static auto* live = new std::vector<std::pair<uint64_t, SimulatedAdNetwork*>>;
    return *live;
}
// The installed service as the simulated network, cast once per installation.
// The network numbered `serial`, while it lives; null after.
SimulatedAdNetwork* LiveNetwork(uint64_t serial) {
    // A linear search is enough for a list that holds one entry per network alive. Callers must
    // handle null, which is how a callback learns that its network has been destroyed.
    for (auto& [s, network] : LiveNetworks())
        if (s == serial) return network;
    return nullptr;
}
// A plain pointer that owns nothing. Current() and SetCurrent() write it together with the owning
// pointer, and the two must stay in step: it is null while the installed service is of another
// type.
SimulatedAdNetwork*& CurrentSimulated() {
    static SimulatedAdNetwork* simulated = nullptr;
    return simulated;
}
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

AdMediation& AdMediation::Current() {
    auto& s = CurrentAdService();
    // With nothing installed, the first question makes a network with default settings, apart from
    // the consent file in the data directory.
    if (!s) {
        SimulatedAdNetwork::Config config;
        config.consent_path = Paths::InData("ad_consent.json");
        auto made = std::make_shared<SimulatedAdNetwork>(config);
        // Taken before the move on the next line, which leaves `made` empty.
        CurrentSimulated() = made.get();
        s = std::move(made);
    }
    return *s;
}
void AdMediation::SetCurrent(std::shared_ptr<AdMediation> service) {
    // The cast has to read `service` before it is moved from. Installing null clears both
    // pointers, and the next Current() then makes a default network.
    CurrentSimulated() = dynamic_cast<SimulatedAdNetwork*>(service.get());
    CurrentAdService() = std::move(service);
}

SimulatedAdNetwork* SimulatedAdNetwork::Installed() {
    // Called for its side effect: with no service installed yet it makes the default one, so the
    // pointer returned below is set.
    AdMediation::Current();
    return CurrentSimulated();
}

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Banner:
            return "banner";
        case AdKind::None:
            break;
    }
    return "none";
}

bool ParseAdKind(const std::string& text, AdKind& out) {
    // Parsing compares against the names AdKindName gives, so the two directions cannot drift
    // apart. The match is exact, and `out` keeps its value when nothing matches. A new kind must
    // be added to this list as well as to the switch.
    for (AdKind k : {AdKind::None, AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner})
        if (text == AdKindName(k)) {
            out = k;
            return true;
        }
    return false;
}

const char* AdOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Grant:
            return "grant";
        case AdOutcome::CloseEarly:
            return "close_early";
        case AdOutcome::FailToDisplay:
            return "fail_to_display";
    }
    return "grant";
}

bool ParseAdOutcome(const std::string& text, AdOutcome& out) {
    // Works as ParseAdKind does: the names come from AdOutcomeName, and `out` is written on a
    // match and otherwise left alone.
    for (AdOutcome o : {AdOutcome::Grant, AdOutcome::CloseEarly, AdOutcome::FailToDisplay})
        if (text == AdOutcomeName(o)) {
            out = o;
            return true;
        }
    return false;
}

const char* ConsentDialogStateName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Applies:
            return "applies";
        case ConsentDialogState::DoesNotApply:
            return "does_not_apply";
        case ConsentDialogState::Unknown:
            break;
    }
    return "unknown";
}

bool ParseConsentDialogState(const std::string& text, ConsentDialogState& out) {
    // "unknown" is accepted as a proper value here, so the return value, not `out`, tells whether
    // the text was understood.
    for (auto s : {ConsentDialogState::Unknown, ConsentDialogState::Applies, ConsentDialogState::DoesNotApply})
        if (text == ConsentDialogStateName(s)) {
            out = s;
            return true;
        }
    return false;
}

SimulatedAdNetwork::Config SimulatedAdNetwork::Config::FromJson(const Json& json, std::vector<std::string>* problems) {
    Config c;
    // The consent answer is kept in the data directory unless the settings say where.
    c.consent_path = Paths::InData("ad_consent.json");
    // `problems` may be null; the bad settings are then skipped without a report.
    auto problem = [problems](std::string text) {
        if (problems) problems->push_back(std::move(text));
    };
    if (!json.is_object()) {
        // A null document counts as "no ad settings" and gives the defaults silently; another
        // non-object, such as a list, is reported.
        if (!json.is_null()) problem("ads: must be an object");
        return c;
    }
    struct NumberKey {
        const char* key;
        // A pointer to member lets one table row name both the key and the field it fills, so a
        // new numeric setting needs just a new row.
        double Config::*field;
        bool rate;  // 0..1
    };
    static const NumberKey kNumbers[] = {
        {"init_delay", &Config::init_delay, false},
        {"load_delay", &Config::load_delay, false},
        {"interstitial_fill", &Config::interstitial_fill, true},
        {"rewarded_fill", &Config::rewarded_fill, true},
        {"display_failure_rate", &Config::display_failure_rate, true},
        {"rewarded_duration", &Config::rewarded_duration, false},
        {"show_timeout", &Config::show_timeout, false},
    };
    for (auto& [key, value] : json.items()) {
        const NumberKey* number = nullptr;
        for (auto& n : kNumbers)
            if (key == n.key) number = &n;
        if (number) {
            // The -1 is a placeholder for values that are not numbers. For example, an
            // interstitial_fill of 1.5 is reported and the field stays at 1.0, while a
            // show_timeout of 45 is stored, since the upper limit of 1 applies to rates alone.
            double v = value.is_number() ? value.get<double>() : -1.0;
            if (!value.is_number() || v < 0 || (number->rate && v > 1))
                problem(fmt::format("ads.{}: must be a number {}", key,
                                    number->rate ? "from 0 to 1" : "of seconds, 0 or more"));
            else
                c.*(number->field) = v;
        } else if (key == "consent_dialog_state") {
            if (!value.is_string() || !ParseConsentDialogState(value.get<std::string>(), c.consent_dialog_state))
                problem("ads.consent_dialog_state: must be \"applies\", \"does_not_apply\" or \"unknown\"");
        } else if (key == "seed") {
            // In a parsed document 7 passes, while -1 and 7.0 are reported because they are not
            // held as unsigned whole numbers.
            if (!value.is_number_unsigned())
                problem("ads.seed: must be a whole number, 0 or more");
            else
                c.seed = value.get<uint64_t>();
        } else if (key == "consent_path") {
            if (!value.is_string())
                problem("ads.consent_path: must be a text");
            else
                c.consent_path = value.get<std::string>();
        } else {
            problem(fmt::format("ads.{}: unknown setting", key));
        }
    }
    return c;
}

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Config{}) {}

SimulatedAdNetwork::SimulatedAdNetwork(Config config) : config_(std::move(config)) {
    // Seeded from the game's source by default, so a run with --seed repeats its fills; drawn
    // at the first use, not here, so a network made and replaced before the ads start (the
    // default one the first question makes) takes nothing from that source.
    if (config_.seed) {
        rng_.seed(config_.seed);
        seeded_ = true;
    }
    // A Config filled in by code does not pass through the range checks of FromJson, so the rates
    // are brought into 0..1 here too.
    config_.interstitial_fill = Clamp01(config_.interstitial_fill);
    config_.rewarded_fill = Clamp01(config_.rewarded_fill);
    config_.display_failure_rate = Clamp01(config_.display_failure_rate);
    LoadConsent();
    // Numbers start at 1 and are not reused, so a callback left over from a destroyed network
    // cannot reach a newer one, even if that one sits at the same address.
    static uint64_t serials = 0;
    serial_ = ++serials;
    LiveNetworks().emplace_back(serial_, this);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // From here on LiveNetwork() returns null for this serial, which turns callbacks still queued
    // in the engine into no-ops.
    std::erase_if(LiveNetworks(), [this](const auto& e) { return e.second == this; });
}

double SimulatedAdNetwork::Draw() {
    if (!seeded_) {
        rng_.seed(Random::Engine()());
        seeded_ = true;
    }
    // The range includes 0 and excludes 1, so with the `Draw() < rate` tests a rate of 1.0
    // succeeds every time and a rate of 0.0 does not succeed at all.
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void SimulatedAdNetwork::SetSdkKey(const std::string& sdk_key) { sdk_key_ = sdk_key; }

void SimulatedAdNetwork::InitializeSdk() {
    // Further calls do nothing, so the initialised notification is raised once per network.
    if (initialize_requested_) return;
    initialize_requested_ = true;
    if (sdk_key_.empty()) Log::Error("Ad network: starting without an SDK key");
    After(config_.init_delay, [this] {
        // Set before the event, so that a handler can start loading ads straight away; Load()
        // would otherwise answer with a "not initialised" failure.
        initialized_ = true;
        AdSdkConfiguration sdk;
        // Read when the timer fires, not when initialisation was asked for, so
        // SetConsentDialogState() still takes effect during the delay.
        sdk.consent_dialog_state = config_.consent_dialog_state;
        Log::Info("Ad network: initialised");
        OnSdkInitializedEvent.Invoke(sdk);
    });
}

// --- consent

void SimulatedAdNetwork::SetHasUserConsent(bool consented) {
    has_user_consent_ = consented;
    consent_set_ = true;
    SaveConsent();
}

void SimulatedAdNetwork::LoadConsent() {
    if (config_.consent_path.empty()) return;
    auto text = ReadWholeFile(config_.consent_path);
    if (!text) return;  // no answer given yet
    auto doc = ParseJson(*text, config_.consent_path);
    // The checks run left to right and stop at the first failure, so the key is looked up only in
    // an object that has it. A rejected file leaves both flags as they were, and consent counts as
    // not asked.
    if (!doc || !doc->is_object() || !doc->contains("has_user_consent") || !(*doc)["has_user_consent"].is_boolean()) {
        Log::Errorf("Ad network: ignoring unreadable consent file {}", config_.consent_path);
        return;
    }
    has_user_consent_ = (*doc)["has_user_consent"].get<bool>();
    consent_set_ = true;
}

void SimulatedAdNetwork::SaveConsent() const {
    if (config_.consent_path.empty()) return;
    Json doc = {{"has_user_consent", has_user_consent_}};
    if (!WriteWholeFile(config_.consent_path, doc.dump() + "\n"))
        Log::Errorf("Ad network: cannot write consent file {}", config_.consent_path);
}

// --- loads

void SimulatedAdNetwork::Load(AdKind kind, const std::string& ad_unit) {
    // Indexing creates the entry on the first request, so the unit appears in DebuggerLines() from
    // then on, even if the network is not initialised.
    auto& unit = units_[{kind, ad_unit}];
    if (unit.loading) return;  // one load at a time per unit
    if (!initialized_) {
        // The failure is posted instead of raised here, so the caller gets back from Load() before
        // its handler runs.
        Deliver([this, kind, ad_unit] {
            AdErrorInfo e{ad_error::kNotInitialised, "SDK not initialised"};
            if (kind == AdKind::Interstitial)
                OnInterstitialLoadFailedEvent.Invoke(ad_unit, e);
            else
                OnRewardedAdLoadFailedEvent.Invoke(ad_unit, e);
        });
        return;
    }
    unit.loading = true;
    After(config_.load_delay, [this, kind, ad_unit] {
        auto& u = units_[{kind, ad_unit}];
        // Cleared before the events below, because a handler may call Load() again to retry, and
        // that call would be ignored while the flag is set.
        u.loading = false;
        // The rate is read when the load answers, so a SetFill() made during the delay applies to
        // it. A load that does not fill leaves `ready` untouched: an ad from an earlier load can
        // still be shown.
        bool filled = Draw() < Fill(kind);
        if (filled) {
            u.ready = true;
            if (kind == AdKind::Interstitial)
                OnInterstitialLoadedEvent.Invoke(ad_unit);
            else
                OnRewardedAdLoadedEvent.Invoke(ad_unit);
        } else {
            AdErrorInfo e{ad_error::kNoFill, "No fill"};
            if (kind == AdKind::Interstitial)
                OnInterstitialLoadFailedEvent.Invoke(ad_unit, e);
            else
                OnRewardedAdLoadFailedEvent.Invoke(ad_unit, e);
        }
    });
}

bool SimulatedAdNetwork::IsReady(AdKind kind, const std::string& ad_unit) const {
    if (!initialized_) return false;
    // Uses find, not indexing, so that asking about a unit does not add it to the map.
    auto it = units_.find({kind, ad_unit});
    return it != units_.end() && it->second.ready;
}

void SimulatedAdNetwork::SetFill(AdKind kind, double rate) {
    if (kind == AdKind::Interstitial)
        config_.interstitial_fill = Clamp01(rate);
    else if (kind == AdKind::Rewarded)
        config_.rewarded_fill = Clamp01(rate);
}

double SimulatedAdNetwork::Fill(AdKind kind) const {
    if (kind == AdKind::Interstitial) return config_.interstitial_fill;
    if (kind == AdKind::Rewarded) return config_.rewarded_fill;
    // Kinds without a configured rate report a certain fill, and SetFill() ignores them.
    return 1.0;
}

void SimulatedAdNetwork::SetDisplayFailureRate(double rate) { config_.display_failure_rate = Clamp01(rate); }

// --- shows

void SimulatedAdNetwork::FailToDisplay(AdKind kind, const std::string& ad_unit, AdErrorInfo error) {
    Deliver([this, kind, ad_unit, error] {
        if (kind == AdKind::Interstitial)
            OnInterstitialAdFailedToDisplayEvent.Invoke(ad_unit, error);
        else
            OnRewardedAdFailedToDisplayEvent.Invoke(ad_unit, error);
    });
}

void SimulatedAdNetwork::Show(AdKind kind, const std::string& ad_unit, const std::string& placement) {
    // The forced outcome is taken and cleared before any check, so it is used up even when the
    // show is refused below.
    bool forced = has_forced_next_;
    AdOutcome outcome = forced_next_;
    has_forced_next_ = false;

    if (!initialized_) return FailToDisplay(kind, ad_unit, {ad_error::kNotInitialised, "SDK not initialised"});
    if (IsShowing()) return FailToDisplay(kind, ad_unit, {ad_error::kAlreadyShowing, "Another ad is showing"});
    if (!IsReady(kind, ad_unit)) return FailToDisplay(kind, ad_unit, {ad_error::kNotReady, "Ad not ready"});
    units_[{kind, ad_unit}].ready = false;  // a loaded ad is shown once

    // A forced outcome skips the draw, so the failure rate cannot override it. By this point the
    // loaded ad is already spent, and a failed display needs a new load.
    if (!forced && Draw() < config_.display_failure_rate) outcome = AdOutcome::FailToDisplay, forced = true;
    if (forced && outcome == AdOutcome::FailToDisplay)
        return FailToDisplay(kind, ad_unit, {ad_error::kDisplayFailed, "Failed to display"});

    show_ = ShowState{};
    show_.kind = kind;
    show_.ad_unit = ad_unit;
    show_.placement = placement;
    // An interstitial has no countdown, so both its duration and its remaining time are 0.
    show_.duration = kind == AdKind::Rewarded ? config_.rewarded_duration : 0.0;
    show_.remaining = show_.duration;
    show_.forced = forced;
    show_started_ = Time::unscaledTime;
    // The delayed steps below carry this number and compare it with show_id_ when they run, so a
    // step belonging to an ended show cannot act on a later one.
    uint64_t id = ++show_id_;
    // Drops the oldest entry once the list is full: after the 33rd show it holds numbers 2 to 33.
    // Shows that failed to display returned earlier and are not counted.
    if (recent_shows_.size() == kRecentShows) recent_shows_.erase(recent_shows_.begin());
    recent_shows_.push_back({++shows_so_far_, kind, placement});

    Deliver([this, kind, ad_unit, id, forced, outcome] {
        if (kind == AdKind::Interstitial)
            OnInterstitialDisplayedEvent.Invoke(ad_unit);
        else
            OnRewardedAdDisplayedEvent.Invoke(ad_unit);
        if (!forced) return;
        // A forced outcome resolves in the order the service always keeps: displayed, then
        // the reward (if any), then hidden, each in a later step.
        After(0, [this, id, outcome] {
            if (show_id_ != id || !IsShowing()) return;
            // A forced CloseEarly skips the reward and goes on to the hidden step, as does an
            // interstitial with either outcome.
            if (show_.kind == AdKind::Rewarded && outcome == AdOutcome::Grant) GrantReward();
            After(0, [this, id] {
                if (show_id_ == id && IsShowing()) EndShow();
            });
        });
    });

    if (!forced) {
        // The timeout must not cut off a countdown, so it is at least one second longer than the
        // video: a show_timeout of 3 with a 5 second video gives 6, while the defaults give 30.
        double timeout = std::max(config_.show_timeout, show_.duration + 1.0);
        After(timeout, [this, id] {
            if (show_id_ != id || !IsShowing()) return;
            Log::Info("Ad network: closing an ad nobody closed");
            Close();
        });
        EnsurePumping();  // the countdown runs every frame
    }
    Log::Infof("Ad network: showing {} {}", AdKindName(kind), placement);
}

void SimulatedAdNetwork::GrantReward() {
    // Pump(), the forced outcome and Close() can each reach this for the same show; the flag makes
    // sure the reward is given once.
    if (show_.kind != AdKind::Rewarded || show_.reward_granted) return;
    show_.reward_granted = true;
    show_.remaining = 0;
    OnRewardedAdReceivedRewardEvent.Invoke(show_.ad_unit, AdReward{"reward", 1});
}

void SimulatedAdNetwork::EndShow() {
    // Copied out first, because show_ is reset before the event. Handlers therefore find
    // IsShowing() false and may start another show. The event is raised directly, so this must be
    // called from a delivered step or a timer, not from a player's action as Close() is.
    AdKind kind = show_.kind;
    std::string unit = show_.ad_unit;
    show_ = ShowState{};
    if (kind == AdKind::Interstitial)
        OnInterstitialHiddenEvent.Invoke(unit);
    else if (kind == AdKind::Rewarded)
        OnRewardedAdHiddenEvent.Invoke(unit);
}

void SimulatedAdNetwork::Close() {
    if (!IsShowing()) return;
    // This covers a close that comes before Pump() has seen the countdown end: started at 100.0
    // with a duration of 5.0, a close at 105.0 lands here if the reward is still open.
    if (show_.kind == AdKind::Rewarded && !show_.reward_granted &&
        Time::unscaledTime - show_started_ >= show_.duration) {
        // Closed on the very frame the countdown ran out: the reward still comes first.
        uint64_t id = show_id_;
        // The show stays up until this step runs. If Pump() grants the reward in the meantime,
        // GrantReward() does nothing, and a second Close() in the same frame finds no show left
        // when its own step runs.
        Deliver([this, id] {
            if (show_id_ != id || !IsShowing()) return;
            GrantReward();
            EndShow();
        });
        return;
    }
    // The overlay goes at once; the hidden notification follows in a later frame.
    AdKind kind = show_.kind;
    std::string unit = show_.ad_unit;
    show_ = ShowState{};
    // Makes the number held by this show's pending steps stale at once. If show 7 is closed the
    // counter moves to 8, and the next show gets 9.
    ++show_id_;
    Deliver([this, kind, unit] {
        if (kind == AdKind::Interstitial)
            OnInterstitialHiddenEvent.Invoke(unit);
        else
            OnRewardedAdHiddenEvent.Invoke(unit);
    });
}

void SimulatedAdNetwork::Click() {
    // Taps on an interstitial, or with no ad showing, raise nothing.
    if (show_.kind != AdKind::Rewarded) return;
    std::string unit = show_.ad_unit;
    Deliver([this, unit] { OnRewardedAdClickedEvent.Invoke(unit); });
}

// --- banner

void SimulatedAdNetwork::CreateBanner(const std::string& ad_unit, BannerPosition position) {
    // There is one banner at a time: creating another takes over its unit and position and hides
    // it until ShowBanner(). A background colour set earlier is kept.
    banner_.created = true;
    banner_.visible = false;
    banner_.ad_unit = ad_unit;
    banner_.position = position;
}

void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string& ad_unit, AdColor color) {
    // Like showing and hiding, this is ignored unless the banner exists and belongs to the named
    // unit.
    if (banner_.created && banner_.ad_unit == ad_unit) banner_.color = color;
}

void SimulatedAdNetwork::ShowBanner(const std::string& ad_unit) {
    if (banner_.created && banner_.ad_unit == ad_unit) banner_.visible = true;
}

void SimulatedAdNetwork::HideBanner(const std::string& ad_unit) {
    if (banner_.created && banner_.ad_unit == ad_unit) banner_.visible = false;
}

// --- diagnostics

void SimulatedAdNetwork::ShowMediationDebugger() {
    debugger_open_ = true;
    for (auto& line : DebuggerLines()) Log::Info("Mediation debugger: " + line);
}

std::vector<std::string> SimulatedAdNetwork::DebuggerLines() const {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("initialised: {}, consent: {}", initialized_ ? "yes" : "no",
                                consent_set_ ? (has_user_consent_ ? "given" : "refused") : "not asked"));
    // The map orders units by kind and then by name. A unit that has an ad and is loading another
    // is listed as "ready".
    for (auto& [key, unit] : units_)
        lines.push_back(fmt::format("{} {}: {}", AdKindName(key.first), key.second,
                                    unit.ready ? "ready" : (unit.loading ? "loading" : "not loaded")));
    lines.push_back(fmt::format("fill: interstitial {:.2f}, rewarded {:.2f}; display failures {:.2f}",
                                config_.interstitial_fill, config_.rewarded_fill, config_.display_failure_rate));
    if (banner_.created)
        lines.push_back(fmt::format("banner {}: {}", banner_.ad_unit, banner_.visible ? "showing" : "hidden"));
    return lines;
}

// --- timing

void SimulatedAdNetwork::After(double delay, std::function<void()> fn) {
    // Stores an absolute due time, and a negative delay counts as 0. Even a delay of 0 waits for a
    // pump, so `fn` does not run inside this call. The list belongs to the network and goes away
    // with it, which is why the functions may capture `this`.
    timers_.push_back({Time::unscaledTime + std::max(0.0, delay), std::move(fn)});
    EnsurePumping();
}

void SimulatedAdNetwork::Deliver(std::function<void()> fn) {
    if (!Engine::HasCurrent()) {
        Log::Error("Ad network: no engine to deliver a notification");
        return;
    }
    Engine::Current().Post([serial = serial_, fn = std::move(fn)] {
        // The check has to come before the call, since `fn` usually holds a plain `this` that
        // dangles once the network is destroyed.
        if (LiveNetwork(serial)) fn();
    });
}

void SimulatedAdNetwork::EnsurePumping() {
    // At most one pump is queued at a time; without the flag each new timer would add another
    // chain of pumps. With no engine nothing is posted, and timers wait until a later call finds
    // one.
    if (pump_posted_ || !Engine::HasCurrent()) return;
    pump_posted_ = true;
    Engine::Current().Post([serial = serial_] {
        if (SimulatedAdNetwork* network = LiveNetwork(serial)) {
            // Cleared before Pump(), which calls EnsurePumping() at its end and could not queue
            // the next frame otherwise.
            network->pump_posted_ = false;
            network->Pump();
        }
    });
}

void SimulatedAdNetwork::Pump() {
    double now = Time::unscaledTime;
    // The countdown comes before the timers, so a reward due in the same frame as the show's
    // timeout is granted before the timeout closes the ad.
    if (show_.kind == AdKind::Rewarded && !show_.forced && !show_.reward_granted) {
        // Worked out from the start time instead of summed per frame, so uneven frames add no
        // error: started at 100.0 with a duration of 5.0, at 103.5 there is 1.5 left.
        show_.remaining = std::max(0.0, show_.duration - (now - show_started_));
        if (show_.remaining <= 0) GrantReward();
    }
    // Timers due now; those they add wait for a later frame. (Most frames none is due: the
    // list is then left as it is.)
    const auto waiting = [now](const Timer& t) { return t.due > now + 1e-9; };
    if (!std::all_of(timers_.begin(), timers_.end(), waiting)) {
        std::vector<Timer> due;
        // Moves the waiting timers to the front and the due ones to the back, keeping the order
        // within each group. Timers due in the same frame thus run in the order they were added,
        // not by due time.
        auto split = std::stable_partition(timers_.begin(), timers_.end(), waiting);
        due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
        // The due timers must be out of the list before they run, because they may call After(),
        // which appends to timers_ and could invalidate iterators into it.
        timers_.erase(split, timers_.end());
        for (auto& t : due) t.fn();
    }
    // Pumping stops when no timer waits and no reward is outstanding; After() or the next Show()
    // starts it again.
    if (!timers_.empty() || (show_.kind == AdKind::Rewarded && !show_.reward_granted)) EnsurePumping();
}

}  // namespace sprout
