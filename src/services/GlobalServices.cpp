/*
 * Finds the live services holder through the global systems object and reads one wired service
 * from it. Each service accessor goes through Wired, which looks the holder up afresh on every
 * call, so callers get null whenever the holder or the wiring is missing.
 */
#include "services/GlobalServices.h"

#include "presentation/global/GlobalSystemsManager.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/GDPRManager.h"
#include "services/MainDebugManager.h"
#include "services/MaxABTestingManager.h"

namespace sprout {

GlobalServices* GlobalServices::Live() {
    GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get();
    // The holder must sit on the same object as the GlobalSystemsManager to be found.
    return g ? g->gameObject()->GetComponent<GlobalServices>() : nullptr;
}

namespace {

// One wired service of the live holder, or null.
template <typename T>
T* Wired(Ref<T> GlobalServices::*member) {
    GlobalServices* s = GlobalServices::Live();
    return s ? (s->*member).get() : nullptr;
}

}  // namespace

void GlobalServices::ForEachRef(RefVisitor& refs) {
    // A Ref added to the class has to be listed here too for the visitor to reach it.
    refs(analytics_manager, deltaDNAManager, max_ab_testing_manager, GDPR_manager, mainDebugManager);
}

AnalyticsManager* GlobalServices::Analytics() { return Wired(&GlobalServices::analytics_manager); }
DeltaDNAManager* GlobalServices::ProductAnalytics() { return Wired(&GlobalServices::deltaDNAManager); }
MaxABTestingManager* GlobalServices::Variables() { return Wired(&GlobalServices::max_ab_testing_manager); }
GDPRManager* GlobalServices::Consent() { return Wired(&GlobalServices::GDPR_manager); }
MainDebugManager* GlobalServices::DebugPanel() { return Wired(&GlobalServices::mainDebugManager); }

}  // namespace sprout
