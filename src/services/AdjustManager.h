#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/Attribution.h"

namespace sprout {

// Starts the attribution service once per run, in the test or live environment the debug
// panel chose (stored; takes effect at the next start), and forwards each attribution it
// reports to product analytics.
class AdjustManager : public Behaviour<AdjustManager> {
  public:
    static inline bool is_in_production_mode = true;
    // The configured app token; filled from the settings when the boot scene is built.
    std::string adjust_app_token;

    void Start() override;
    void InitAdjust(const std::string& adjustAppToken);
    void AttributionChangedCallback(const AttributionRecord& attribution);
};

}  // namespace sprout
