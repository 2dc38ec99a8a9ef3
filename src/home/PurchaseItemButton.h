#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/UiCallbacks.h"

namespace sprout {

class Animator;

// The shop's button for tabs, items and the purchase dialog's buy button: a GenericButton
// that reports its own index, with a price panel tinted like the button and the item's
// lock and video marks.
class PurchaseItemButton : public GenericButton {
  public:
    Animator* button_animator = nullptr;  // runs only while the video mark is on
    std::vector<Object*> watch_video_indication_stuff;
    Image* item_in_use_indication = nullptr;
    Image* price_panel = nullptr;
    IndexCallback clicked_callback;
    int32_t my_index = -1;
    Image* locked_indicator = nullptr;
    // The selected item or tab: drawn in its normal colours inside this ring instead of the
    // grey of a disabled button, which would read as "not available".
    Image* selection_ring = nullptr;
    // Overrides the caption colour of every style (a price the player cannot pay); none: the
    // style's own colours.
    std::optional<glm::vec4> caption_color;

    void ImplementReleaseStyle() override;
    void ImplementPressedStyle() override;
    void ImplementDisabledStyle() override;
    void Clicked() override;
    void enableButton(bool enable) override;
    bool ShowsSelection() const { return selection_ring != nullptr; }

    // Adds the selection ring around `button` (hidden until it is selected).
    static void AddSelectionRing(PurchaseItemButton* button);

    void ActivateWatchVideoIndicationStuff(bool activate);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<PurchaseItemButton>(*this); }
    void ForEachRef(RefVisitor& refs) override;

  private:
    void TintPricePanel(const glm::vec4& color);
};

}  // namespace sprout
