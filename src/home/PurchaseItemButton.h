#pragma once
#include <cstdint>
#include <memory>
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

    void ImplementReleaseStyle() override;
    void ImplementPressedStyle() override;
    void ImplementDisabledStyle() override;
    void Clicked() override;

    void ActivateWatchVideoIndicationStuff(bool activate);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<PurchaseItemButton>(*this); }
    void ForEachRef(RefVisitor& refs) override;

  private:
    void TintPricePanel(const glm::vec4& color);
};

}  // namespace sprout
