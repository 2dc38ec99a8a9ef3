#pragma once
#include "platform/engine/Component.h"

namespace sprout {

// A small "still loading" indicator beside a rewarded-video offer: shown while no video is
// ready, hidden from the first frame one is. The indicator must be another object than this
// one, since this component keeps checking while the indicator is hidden.
class LoadingAdIndicationWidget : public Behaviour<LoadingAdIndicationWidget> {
  public:
    Object* indication_aniamtor = nullptr;

    void Update() override;
    void ForEachRef(RefVisitor& refs) override { refs(indication_aniamtor); }
};

}  // namespace sprout
