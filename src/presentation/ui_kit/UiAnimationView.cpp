/*
 * Turns the animator's current state and progress into the look of a window or a curtain. Apply
 * runs at start and on each update and works out scale, shade or offset afresh from the animator,
 * so no animation progress is stored here.
 */
#include "presentation/ui_kit/UiAnimationView.h"

#include <algorithm>

#include "platform/engine/FrameTimes.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"

namespace sprout {
namespace {
// Eases in and out between 0 and 1: an input of 0.25 gives 0.15625, and 0.5 stays 0.5.
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}
}  // namespace

void UiAnimationView::Apply() {
    FAIL_IF_UNWIRED(animator);
    Animator* a = animator.get();
    static constexpr std::pair<const char*, State> kStates[] = {
        {"closed", State::Closed}, {"opening", State::Opening},   {"closing", State::Closing},
        {"hidden", State::Hidden}, {"withdraw", State::Withdraw}, {"cover", State::Cover}};
    const State state = state_.Of(*a, kStates);
    float t = Smooth(a->NormalizedTime());
    if (kind == Kind::Window) {
        // These defaults are the fully open look, which "open" keeps because no branch below
        // handles it.
        float scale = 1.f, shade = 1.f;
        if (state == State::Closed) {
            scale = 0.f;
            shade = 0.f;
        } else if (state == State::Opening) {
            FrameTimes::Note(FrameKind::WindowOpen);
            // Halfway through, t is 0.5: the panel stands at scale 0.9 and a backdrop_alpha of 0.5
            // is drawn as 0.25.
            scale = 0.8f + 0.2f * t;
            shade = t;
        } else if (state == State::Closing) {
            scale = 1.f - 0.2f * t;
            shade = 1.f - t;
        }
        if (RectTransform* p = panel.get()) {
            p->SetLocalScale({scale, scale});
            p->gameObject()->SetActive(scale > 0.f);
        }
        if (Image* b = backdrop.get()) {
            b->color.a = backdrop_alpha * shade;
            // The backdrop also catches the pointer during the opening and closing clips.
            b->raycast_target = state != State::Closed;
        }
        return;
    }
    // Curtain: offset 0 covers the screen, one screen height up is out of sight.
    float away = 0.f;
    if (state == State::Hidden)
        away = 1.f;
    else if (state == State::Withdraw)
        away = t;
    else if (state == State::Cover)
        away = 1.f - t;
    if (RectTransform* p = panel.get()) p->anchored_position.y = away * Canvas::kReferenceHeight;
}

void UiAnimationView::ForEachRef(RefVisitor& refs) { refs(animator, panel, backdrop); }

}  // namespace sprout
