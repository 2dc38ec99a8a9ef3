/*
 * Checks the general analytics service's dependencies asynchronously and, once they are available,
 * keeps its default instance, turns collection on and sends a test event.
 */
#include "services/FirebaseManager.h"

#include "platform/engine/Log.h"

namespace sprout {

void FirebaseManager::Start() {
    std::weak_ptr<const int> life = LifeToken();
    GeneralAnalytics::Current().CheckAndFixDependenciesAsync([this, life](DependencyStatus status) {
        // The check may answer after this component has gone; the expired token then keeps the
        // callback from touching `this`.
        if (!life.expired()) OnDependenciesChecked(status);
    });
}

void FirebaseManager::OnDependenciesChecked(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        Log::Errorf("FirebaseManager: Could not resolve all general analytics dependencies: {}",
                    DependencyStatusName(status));
        return;
    }
    auto& service = GeneralAnalytics::Current();
    app = service.DefaultInstance();
    firebase_is_ready = true;
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent("TEST", "percent", 0.1);
    Log::Info("FirebaseManager: General analytics is ready");
}

}  // namespace sprout
