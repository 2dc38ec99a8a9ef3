#pragma once
#include <cstdint>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sprout {

// Shows the state of a window's or the curtain's animator on screen. The animator decides
// when a clip ends (and so when the owner hears back); this only draws it:
//   window states "closed", "opening", "open", "closing": the panel pops in and out and the
//   backdrop fades; a closed window neither shows nor catches the pointer;
//   curtain states "cover", "covered", "withdraw", "hidden": the curtain slides down over the
//   screen and back up out of it.
class UiAnimationView : public Behaviour<UiAnimationView> {
  public:
    enum class Kind { Window, Curtain };
    Kind kind = Kind::Window;
    Ref<Animator> animator;
    Ref<RectTransform> panel;  // window: the part that pops; curtain: the sliding rect
    Ref<Image> backdrop;       // window only: dims and blocks what is behind
    float backdrop_alpha = 0.5f;

    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
    void ForEachRef(RefVisitor& refs) override;

  private:
    enum class State : uint8_t { Other, Closed, Opening, Closing, Hidden, Withdraw, Cover };
    StateMeaning<State> state_;
};

}  // namespace sprout
