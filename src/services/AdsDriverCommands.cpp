/*
 * Lets a driver script steer the simulated ad network and see what it is doing.
 * RegisterAdsDriverCommands hands the driver three commands, the ad_idle condition and a watch
 * that runs alongside waits; the functions above it are their bodies. Settings take one of two
 * paths: while AdsManager is not yet using the configured network they are queued through
 * WithConfiguredNetwork and the answer says so, otherwise they go straight to the network that
 * Network() finds. Queries have no such queue and fail with an error when the service in use is
 * another kind.
 */
#include "services/AdsDriverCommands.h"

#include "platform/driver/HeadlessDriver.h"
#include "platform/engine/Time.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "services/AdsManager.h"

namespace sprout {
namespace {

using Json = HeadlessDriver::Json;

// Before the boot starts the ads there is no network yet: a setting waits for it.
constexpr const char* kWhenTheNetworkStarts = "when the ad network starts";

// The cast is the test: any other mediation service gives null and fills `error`, so callers
// return at once without adding a message.
SimulatedAdNetwork* Network(std::string& error) {
    auto* n = dynamic_cast<SimulatedAdNetwork*>(&AdMediation::Current());
    if (!n) error = "the ad service in use is not the simulated network";
    return n;
}

Json StateJson(const SimulatedAdNetwork& n) {
    Json out;
    const auto& show = n.Showing();
    Json showing = {{"kind", AdKindName(show.kind)}};
    // Placement is reported for an ad of either kind, but the countdown and the reward flag for a
    // rewarded video alone.
    if (show.kind != AdKind::None) {
        showing["placement"] = show.placement;
        if (show.kind == AdKind::Rewarded) {
            showing["remaining"] = show.remaining;
            showing["reward_granted"] = show.reward_granted;
        }
    }
    out["showing"] = showing;
    out["banner"] = {{"created", n.Banner().created}, {"visible", n.Banner().visible}};
    out["fill"] = {{"interstitial", n.Fill(AdKind::Interstitial)}, {"rewarded", n.Fill(AdKind::Rewarded)}};
    out["initialized"] = n.IsInitialized();
    out["consent"] = {{"set", n.IsUserConsentSet()}, {"given", n.HasUserConsent()}};
    out["time_scale"] = Time::timeScale;
    // Without a controller the "controller" key is left out, so a reader must check for it before
    // using its fields.
    if (AdsManager* ads = AdsManager::instance.get()) {
        out["controller"] = {{"system_init", ads->system_init},
                             {"IS_GDPR_COUNTRY", ads->IS_GDPR_COUNTRY},
                             {"interstitial_ready", ads->IsInterstitialReady()},
                             {"rewarded_ready", ads->IsRewardedAdReady()},
                             {"retryAttempt", ads->retryAttempt},
                             {"RV_retryAttempt", ads->RV_retryAttempt},
                             {"last_time_interstitial_was_played", ads->last_time_interstitial_was_played},
                             {"last_time_rewarded_video_was_played", ads->last_time_rewarded_video_was_played},
                             {"banner_was_created", ads->banner_was_created}};
    }
    return out;
}

Json AdNext(HeadlessDriver&, const HeadlessDriver::Args& args, std::string& error) {
    AdOutcome outcome;
    if (args.size() != 1 || !ParseAdOutcome(args[0], outcome)) {
        error = "expected one of grant, close_early, fail_to_display";
        return {};
    }
    if (!AdsManager::UsesConfiguredNetwork()) {
        // The outcome is captured by value because the queued change can run long after this
        // command has returned. The cast is repeated inside, since the service is known only when
        // the change runs.
        AdsManager::WithConfiguredNetwork([outcome](AdMediation& service) {
            if (auto* n = dynamic_cast<SimulatedAdNetwork*>(&service)) n->ForceNextOutcome(outcome);
        });
        return {{"next", AdOutcomeName(outcome)}, {"applies", kWhenTheNetworkStarts}};
    }
    SimulatedAdNetwork* n = Network(error);
    if (!n) return {};
    n->ForceNextOutcome(outcome);
    return {{"next", AdOutcomeName(outcome)}};
}

Json AdFill(HeadlessDriver&, const HeadlessDriver::Args& args, std::string& error) {
    AdKind kind;
    // ParseAdKind succeeding is not enough: a kind other than these two is refused here as well.
    if (args.size() != 2 || !ParseAdKind(args[0], kind) || (kind != AdKind::Interstitial && kind != AdKind::Rewarded)) {
        error = "expected interstitial or rewarded, then a rate";
        return {};
    }
    double rate;
    if (!HeadlessDriver::ParseNumber(args[1], rate, error)) return {};
    // 1.0 passes and 1.5 is refused.
    if (rate > 1.0) {
        error = "the rate must be from 0 to 1";
        return {};
    }
    if (!AdsManager::UsesConfiguredNetwork()) {
        AdsManager::WithConfiguredNetwork([kind, rate](AdMediation& service) {
            if (auto* n = dynamic_cast<SimulatedAdNetwork*>(&service)) n->SetFill(kind, rate);
        });
        return {{"kind", AdKindName(kind)}, {"fill", rate}, {"applies", kWhenTheNetworkStarts}};
    }
    SimulatedAdNetwork* n = Network(error);
    if (!n) return {};
    n->SetFill(kind, rate);
    // Reads the rate back from the network, while the queued answer above can only echo the
    // requested one.
    return {{"kind", AdKindName(kind)}, {"fill", n->Fill(kind)}};
}

// Answers with the reason for not being idle. A showing ad is reported before the slowed clock, as
// it is the more useful reason when both hold.
std::string AdIdle(HeadlessDriver&, const HeadlessDriver::Args&) {
    std::string error;
    SimulatedAdNetwork* n = Network(error);
    if (!n) return error;
    if (n->IsShowing()) return std::string("an ad is showing (") + AdKindName(n->Showing().kind) + ")";
    // AdsManager::FreezeTime drops the scale to 0.001 under an ad, but any other scale below 1
    // also keeps the condition unmet.
    if (Time::timeScale < 1.f) return "the game clock is still slowed for an ad";
    return "";
}

Json AdState(HeadlessDriver&, const HeadlessDriver::Args&, std::string& error) {
    SimulatedAdNetwork* n = Network(error);
    if (!n) return {};
    return StateJson(*n);
}

// The ads that went on screen during a wait, for its answer ("ads") and, when it gives up, its
// reason: a wait that timed out behind an ad says so.
HeadlessDriver::WaitWatch AdsDuringWaits() {
    return {"ads", [] {
                // The outer function notes the show count when it runs, and the function it
                // returns reports what came later. With a count of 4 at the start, show 4 is
                // skipped while 5 and 6 are listed. If no network is installed yet the count is 0,
                // so shows on one installed during the wait are all newer.
                const SimulatedAdNetwork* at_start = SimulatedAdNetwork::Installed();
                const uint64_t before = at_start ? at_start->ShowsSoFar() : 0;
                return [before]() -> HeadlessDriver::WaitReport {
                    HeadlessDriver::WaitReport report{Json::array(), ""};
                    const SimulatedAdNetwork* n = SimulatedAdNetwork::Installed();
                    if (!n) return report;
                    for (const SimulatedAdNetwork::Shown& s : n->RecentShows()) {
                        if (s.number <= before) continue;
                        report.field.push_back({{"kind", AdKindName(s.kind)}, {"placement", s.placement}});
                        report.words += (report.words.empty() ? "" : ", ") + std::string(AdKindName(s.kind)) +
                                        (s.placement.empty() ? "" : " \"" + s.placement + "\"");
                    }
                    if (!report.words.empty()) report.words = "ads shown during the wait: " + report.words;
                    // An ad still on screen is mentioned even if it began before the wait and so
                    // is not in the list.
                    if (n->IsShowing())
                        report.words += (report.words.empty() ? "" : "; ") + std::string("an ad is on screen (") +
                                        AdKindName(n->Showing().kind) + ")";
                    return report;
                };
            }};
}

}  // namespace

void RegisterAdsDriverCommands(HeadlessDriver& driver) {
    driver.AddWaitWatch(AdsDuringWaits());
    driver.AddCommands({
        {"ad_next", "<grant|close_early|fail_to_display>", "how the next ad shown ends", AdNext},
        {"ad_fill", "<interstitial|rewarded> <0..1>", "chance that a later load of that kind fills", AdFill},
        {"ad_state", "", "the ad on screen, readiness, banner, consent and pacing", AdState},
    });
    driver.AddConditions({{"ad_idle", "", "no ad on screen and the game clock runs", AdIdle}});
}

}  // namespace sprout
