#pragma once
#include "platform/engine/Component.h"

namespace sprout {

// Diagnostic: logs the localisation table's text for "FIRST_EXAMPLE" before its first frame.
class PrintTranslation : public Behaviour<PrintTranslation> {
  public:
    void Start() override;
};

}  // namespace sprout
