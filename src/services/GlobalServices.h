#pragma once
#include "platform/engine/Component.h"

namespace sprout {

class AnalyticsManager;
class MaxABTestingManager;
class DeltaDNAManager;
class GDPRManager;
class MainDebugManager;

// The game's services that outlive a scene load, on the boot scene's global object beside the
// GlobalSystemsManager (which, a layer below, cannot name them). The boot scene wires them;
// everything above reaches them through the accessors here, each null when there is none.
class GlobalServices : public Behaviour<GlobalServices> {
  public:
    Ref<AnalyticsManager> analytics_manager;
    Ref<DeltaDNAManager> deltaDNAManager;
    Ref<MaxABTestingManager> max_ab_testing_manager;
    Ref<GDPRManager> GDPR_manager;
    Ref<MainDebugManager> mainDebugManager;

    void ForEachRef(RefVisitor& refs) override;

    // The one on the live GlobalSystemsManager's object.
    static GlobalServices* Live();
    static AnalyticsManager* Analytics();
    static DeltaDNAManager* ProductAnalytics();
    static MaxABTestingManager* Variables();
    static GDPRManager* Consent();
    static MainDebugManager* DebugPanel();
};

}  // namespace sprout
