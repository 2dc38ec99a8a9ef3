/*
 * Keeps a set of plain fields filled from a remote variable service, with cached values for when
 * the service has none. SetUp resets the fields, subscribes to the service's update event and
 * starts a fetch. Each event rereads the variables, stamps the time and then tells this object's
 * own subscribers.
 */
#include "services/MaxABTestingManager.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

#include "foundation/Settings.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/RemoteVariables.h"

namespace sprout {

void MaxABTestingManager::SetUp() {
    ad_banner = 1;
    coin_cost_to_continue = 200;
    interstitial_timer = 30;
    min_level_interstitial = 1;
    rv_inter_delay = 0;
    ad_inter = 1;
    ad_reward_frequency = 60;
    ad_reward = 1;
    reward_amount = 100;
    ab_experiment_name = "";

    auto& service = RemoteVariables::Current();
    // The document standing in for the server is named by the settings unless start-up chose one.
    if (service.DocumentPath().empty()) service.SetDocumentPath(Settings::Current().remote_variables_path);
    // Drops an earlier subscription, so a second SetUp does not make one event run the handler
    // twice. Token 0 means there is none.
    if (service_subscription_.token) service.OnVariablesUpdatedEvent.Remove(service_subscription_.token);
    // The lambda holds a raw this, so it tests the life token first and does nothing once the
    // object has gone.
    std::weak_ptr<const int> life = LifeToken();
    service_subscription_.token = service.OnVariablesUpdatedEvent.Add([this, life] {
        if (!life.expired()) MaxSdkCallbacks_OnVariablesUpdatedEvent();
    });
    // Fetch comes after the subscription, so even an update delivered at once reaches the handler.
    service.Fetch();
    MAXABTestingSetUp = true;
}

void MaxABTestingManager::MaxSdkCallbacks_OnVariablesUpdatedEvent() {
    GetInt(interstitial_timer, "interstitial_timer");
    GetInt(min_level_interstitial, "min_level_interstitial");
    GetInt(rv_inter_delay, "rv_inter_delay");
    GetInt(ad_inter, "ad_inter");
    GetInt(ad_reward_frequency, "ad_reward_frequency");
    GetInt(ad_reward, "ad_reward");
    GetInt(reward_amount, "reward_amount");
    GetInt(ad_banner, "ad_banner");
    Get_ab_experiment_name("ab_experiment_name");
    variables_refreshed_time = FormatRefreshTime(UtcClock::Now());
    // Subscribers are told last, so they find the fields and the refresh time already updated.
    if (OnVariablesUpdatedEventCallback.HasSubscribers()) OnVariablesUpdatedEventCallback.Invoke();
}

void MaxABTestingManager::GetInt(int& source, const std::string& sourceString) {
    std::string key = kCachePrefix + sourceString;
    std::string text = RemoteVariables::Current().GetVariable(sourceString, "");
    if (text.empty()) {
        // The field is its own default: with 30 in it, a cached 45 gives 45, and an empty cache
        // leaves 30.
        source = PreferenceStore::GetInt(key, source);
        return;
    }
    int parsed;
    if (ParseInt32(text, parsed)) source = parsed;
    // A value that is not a number keeps the previous one, which also becomes the cached one.
    PreferenceStore::SetInt(key, source);
}

void MaxABTestingManager::Get_ab_experiment_name(const std::string& sourceString) {
    std::string key = kCachePrefix + sourceString;
    // Unlike GetInt, this overwrites the field before looking at the cache, so with no server
    // value and no cached one the name ends up empty.
    ab_experiment_name = RemoteVariables::Current().GetVariable(sourceString, "");
    if (ab_experiment_name.empty())
        ab_experiment_name = PreferenceStore::GetString(key, ab_experiment_name);
    else
        PreferenceStore::SetString(key, ab_experiment_name);
}

bool MaxABTestingManager::ParseInt32(std::string_view text, int& out) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus, so the plus is removed by hand and "+7"
    // gives 7.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;  // "+-5"
    }
    if (text.empty()) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The error code catches missing digits and overflow, as in "3000000000"; the end check
    // catches trailing text, as in "12abc". On failure out is untouched, which lets GetInt keep
    // the old value.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

std::string MaxABTestingManager::FormatRefreshTime(UtcClock::TimePoint time) {
    static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    // tm_mon runs from 0 to 11 and indexes kMonths directly. tm_year counts from 1900, so 124
    // prints as 2024.
    gmtime_r(&t, &tm);
    return fmt::format("{:02}:{:02}:{:02} {:02} {}, {:04}", tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mday,
                       kMonths[tm.tm_mon], tm.tm_year + 1900);
}

void MaxABTestingManager::OnDestroy() {
    if (service_subscription_.token)
        RemoteVariables::Current().OnVariablesUpdatedEvent.Remove(service_subscription_.token);
    // Cleared so that a repeated call does not remove the token again.
    service_subscription_.token = 0;
}

}  // namespace sprout
