#pragma once
#include "platform/engine/Component.h"
#include "platform/services/GeneralAnalytics.h"

namespace sprout {

// Starts the general analytics service at boot and sends it its one test event.
class FirebaseManager : public Behaviour<FirebaseManager> {
  public:
    const GeneralAnalytics::App* app = nullptr;
    bool firebase_is_ready = false;

    void Start() override;

  private:
    void OnDependenciesChecked(DependencyStatus status);
};

}  // namespace sprout
