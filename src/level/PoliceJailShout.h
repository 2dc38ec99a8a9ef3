#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/VirtualCamera.h"

namespace sprout {

// Staged when the police step in: once shown, the section's camera renders only the
// important layers, the police camera shakes and the mother looks surprised. Nothing of it
// is undone.
class PoliceJailShout : public Behaviour<PoliceJailShout> {
  public:
    std::vector<std::string> show_important_layer_mask;
    Ref<VirtualCamera> noise_control;

    void OnEnable() override;
};

}  // namespace sprout
