#pragma once
#include <vector>

#include "level/complete/RateUsLayout.h"
#include "platform/engine/Component.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "presentation/ui_kit/UiCallbacks.h"

namespace sprout {

class Image;
class StarRowView;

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
    Ref<StarRowView> star_row;

    void SetUp(IndexCallback callback);
    void WindowStateChanged(int window_state);
    void RateUsClicked(int start_rating);
    void NoClicked();
    void ThankYouPanelCloseClicked();

    // The prompt under `canvas_parent` (put it on a canvas above the loading curtain): a
    // window with a row of stars, a decline control and the thank-you panel, laid out as the
    // level's layout file says.
    static RateUsWidget* Create(Object* canvas_parent, const RateUsLayout& layout);

    void ForEachRef(RefVisitor& refs) override;
};

// The row of rating stars: empty until the mouse rests on one or a finger presses one, then
// filled up to that star; a given rating stays filled.
class StarRowView : public Behaviour<StarRowView> {
  public:
    std::vector<Ref<GenericButton>> stars;
    std::vector<Ref<Image>> star_icons;
    int chosen = 0;  // the rating given, 0 for none

    // The number of stars shown filled now.
    int FilledCount() const;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
