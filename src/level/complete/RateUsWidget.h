#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "presentation/ui_kit/UiCallbacks.h"

namespace sprout {

// Asks the player to rate the game. A rating above 3 opens the app's store page; any rating
// shows a thank-you panel. The opener hears 1 (rated) or 0 (declined) once the window has
// closed.
class RateUsWidget : public Behaviour<RateUsWidget> {
  public:
    static constexpr int kStars = 5;

    Ref<GenericWindowWidget> genericWindowWidget;
    Ref<Object> thanks_panel;
    IndexCallback callback;
    bool rate_us_clicked = false;
    std::vector<Ref<GenericButton>> rating_buttons;  // one per star, 1 to kStars
    Ref<GenericButton> no_button;
    Ref<GenericButton> thanks_close_button;

    void SetUp(IndexCallback callback);
    void WindowStateChanged(int window_state);
    void RateUsClicked(int start_rating);
    void NoClicked();
    void ThankYouPanelCloseClicked();

    // The prompt under `canvas_parent` (put it on a canvas above the loading curtain): a
    // window with a row of stars, a decline control and the thank-you panel.
    static RateUsWidget* Create(Object* canvas_parent);

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
