/*
 * Configures and starts the attribution service from Start, then passes reported attributions to
 * product analytics. The stored mode picks the environment, and a receiver object that outlives
 * the scene is named in the configuration as the delegate's target.
 */
#include "services/AdjustManager.h"

#include "foundation/GlobalVariables.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/PreferenceStore.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"

namespace sprout {

void AdjustManager::Start() { InitAdjust(adjust_app_token); }

void AdjustManager::InitAdjust(const std::string& adjustAppToken) {
    // 1 production, anything else sandbox; a missing key means 1.
    int mode = PreferenceStore::GetInt(GlobalVariables::adjust_production_mode_save_string, 1);
    // Only 1 is production: a stored 0 or 2 both give sandbox.
    is_in_production_mode = mode == 1;
    AttributionConfig config(adjustAppToken,
                             mode == 1 ? AttributionEnvironment::Production : AttributionEnvironment::Sandbox, true);
    config.SetLogLevel(AttributionLogLevel::Info);
    config.SetSendInBackground(true);

    // The receiver lives as long as the attribution service: kept across scene loads.
    Object* receiver = Object::Create(Attribution::kReceiverName);
    receiver->AddComponent<AttributionReceiver>();
    Object::DontDestroyOnLoad(receiver);

    // The delegate may be called after this component is gone, so it holds a weak token and tests
    // it before touching `this`.
    std::weak_ptr<const int> life = LifeToken();
    config.SetAttributionChangedDelegate(
        [this, life](const AttributionRecord& attribution) {
            if (!life.expired()) AttributionChangedCallback(attribution);
        },
        receiver->name());
    // Comes last because the configuration is moved away, and the receiver and delegate must
    // already be in place.
    Attribution::Current().Start(std::move(config));
}

void AdjustManager::AttributionChangedCallback(const AttributionRecord& attribution) {
    DeltaDNAManager* analytics = AnalyticsManager::ProductAnalytics();
    if (!analytics) {
        // The attribution is dropped here, not queued for later.
        Log::Error("AdjustManager: Attribution received, but product analytics is not there to record it");
        return;
    }
    analytics->AdjustAttributionEvent(attribution.network, "", attribution.adgroup, attribution.campaign,
                                      attribution.creative, attribution.network, attribution.tracker_name,
                                      attribution.tracker_token);
}

}  // namespace sprout
