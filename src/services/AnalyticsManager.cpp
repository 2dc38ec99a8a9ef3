/*
 * Sends gameplay happenings to the app-events service as named events with a few parameters, and
 * looks up the two analytics managers for other code. Awake brings the service up and raises the
 * static flag that ActiveAnalytics checks; the Log methods do not check it themselves. Callers
 * that go through ActiveAnalytics must therefore handle null until Awake has run.
 */
#include "services/AnalyticsManager.h"

#include <fmt/format.h>

#include "platform/services/AppEvents.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/GlobalServices.h"

namespace sprout {

namespace {
constexpr double kValueToSum = 1.0;
}

void AnalyticsManager::Awake() {
    auto& service = AppEvents::Current();
    // An already initialized service is activated here; otherwise activation waits for the Init
    // callback, which captures nothing and so does not depend on this object still existing.
    if (service.IsInitialized())
        ActivateFacebook();
    else
        service.Init([] { AppEvents::Current().ActivateApp(); });
    analytics_manager_activated = true;
}

void AnalyticsManager::ActivateFacebook() { AppEvents::Current().ActivateApp(); }

void AnalyticsManager::LogLevelEvent(const std::string& event_name, int level) {
    AppEvents::Current().LogAppEvent(event_name, kValueToSum, {{"Level", level}});
}

void AnalyticsManager::LogLevelComplete(const std::string& event_name, int level, bool all_stats_100) {
    AppEvents::Current().LogAppEvent(event_name, kValueToSum, {{"Level", level}, {"all_stats_100", all_stats_100}});
}

void AnalyticsManager::LogChoiceSelectedEvent(const std::string& question, int choice_id, const std::string& choice,
                                              int level, int sublevel) {
    // The event name is fixed here, unlike in the other Log methods. Level 3 with sublevel 2 also
    // goes out joined, as "3-2".
    AppEvents::Current().LogAppEvent(ChoiceSelected, kValueToSum,
                                     {{"Question", question},
                                      {"Choice", choice},
                                      {"ChoiceIndex", choice_id},
                                      {"Sublevel", sublevel},
                                      {"Level", level},
                                      {"Level-Sublevel", fmt::format("{}-{}", level, sublevel)}});
}

void AnalyticsManager::LogRewardedVideoEvent(const std::string& event_name, int level,
                                             const std::string& placement_name) {
    AppEvents::Current().LogAppEvent(event_name, kValueToSum, {{"level", level}, {"placement name", placement_name}});
}

void AnalyticsManager::LogPlaceablePurchased(PlaceablesDataSetCategory data_set_category,
                                             const std::string& placeable_name, const std::string& purchase_method) {
    // The event name is built from the category's text, so changing that text renames the event.
    AppEvents::Current().LogAppEvent(ToString(data_set_category) + "_purchased", kValueToSum,
                                     {{"purchase_method", purchase_method}, {"item", placeable_name}});
}

AnalyticsManager* AnalyticsManager::ActiveAnalytics() {
    if (!analytics_manager_activated) return nullptr;
    // Can still be null with the flag set, when no live holder has the service wired.
    return GlobalServices::Analytics();
}

DeltaDNAManager* AnalyticsManager::ProductAnalytics() {
    if (DeltaDNAManager* wired = GlobalServices::ProductAnalytics()) return wired;
    return DeltaDNAManager::Active();
}

}  // namespace sprout
