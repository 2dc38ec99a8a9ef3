#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "foundation/catalogue/PlaceablesDataSet.h"
#include "platform/engine/Component.h"
#include "presentation/ui_kit/ButtonUIDefinition.h"
#include "presentation/ui_kit/UiCallbacks.h"

namespace sprout {

class ConfirmPurchaseWidget;
class GenericButton;
class GenericWindowWidget;
class Image;
class PurchaseItemButton;
class WatchVideoForRewardWidget;

// -1: selected or previewed; 1: just bought.
using ItemSelectionCallback = std::function<void(const PlaceableDefinition& placeable, int32_t state)>;
using TabSelectionCallback = std::function<void(PlaceableObjectCategory category)>;

// A shop: one tab per shelf of its catalogue and a shelf of item buttons. Tapping an owned item
// makes it active; tapping one not yet owned previews it and opens the purchase dialog. The
// shop knows neither the room nor the child: it reports through the three callbacks of SetUp.
class ItemsSelectionWidget : public Behaviour<ItemsSelectionWidget> {
  public:
    GenericWindowWidget* my_generic_window = nullptr;
    std::vector<Image*> shelf_background_images;
    Object* ITEMS_content = nullptr;
    PurchaseItemButton* item_button_template = nullptr;
    Object* TABS_content = nullptr;
    PurchaseItemButton* tab_button_template = nullptr;
    std::shared_ptr<PlaceablesDataSet> placeablesDataSet;
    int32_t ACTIVE_TAB_INDEX = -1;
    int32_t ACTIVE_ITEM_CLICKED_INDEX = -1;
    std::vector<PurchaseItemButton*> item_buttons;
    std::vector<PurchaseItemButton*> tab_buttons;
    std::shared_ptr<const ButtonUIDefinition> default_button_definition;
    std::shared_ptr<const ButtonUIDefinition> video_button_definition;
    WatchVideoForRewardWidget* watchVideoForRewardWidget = nullptr;
    std::shared_ptr<PlaceableDefinition> COIN_DEFINITION;
    ItemSelectionCallback ITEM_SELECTION_CALLBACK;
    IndexCallback WIDGET_STATE_CALLBACK;
    TabSelectionCallback TAB_SELECTION_CALLBACK;
    glm::vec4 locked_image_color{0.6533333f, 0.6533333f, 0.6533333f, 1.f};
    glm::vec4 normal_image_color{1.f};
    ConfirmPurchaseWidget* confirmPurchaseWidget = nullptr;
    GenericButton* close_button = nullptr;
    Object* close_button_bkg = nullptr;
    std::shared_ptr<PlaceableDefinition> active_confirm_placeable;

    // Where the n-th button goes inside its content (authored layout of the buttons made at run time).
    std::function<void(Object* button, int index)> place_item_button;
    // Told the number of items of each shelf before its buttons are placed, so the shelf can
    // take the height its rows need; may be empty.
    std::function<void(int count)> arrange_shelf;
    std::function<void(Object* button, int index)> place_tab_button;

    void SetUp(IndexCallback state_callback, ItemSelectionCallback itemSelectionCallback,
               TabSelectionCallback tabSelectionCallback);
    // Makes the tabs and the first shelf as an opening shows them, without opening the shop,
    // and has their pictures readied off the frame: the tap that opens it rasterises nothing.
    void ReadyBeforeOpening();
    void RefreshShelfData(int tab_index);
    void TabClicked(int index);
    // `select`: the category's active item is selected again (and saved), as a tab's tap does.
    void SetUpShelf(int shlef_index, bool select = true);
    void SetUpPurchaseButton(PurchaseItemButton* item_button, const std::shared_ptr<PlaceableDefinition>& definition,
                             int index, IndexCallback clicked_callback,
                             std::shared_ptr<const ButtonUIDefinition> buttonUIDefinition);
    void ItemClicked(int index);
    void PreviewPlaceable(const std::shared_ptr<PlaceableDefinition>& placeable);
    void ConfirmPurchaseCallback(int response);
    void PurchaseCompleteSuccess();
    void HideCloseButton(bool hide);
    void CloseSystem();
    void RewardCoinsResponse(int response);
    void PurchaseItemViaVideo(int response);

    // Refreshes and re-shows the shown shelf.
    void RefreshAndShowActiveShelf();
    // Locked in the shop: the child is younger than the item's age gate.
    static bool IsAgeLocked(const PlaceableDefinition& definition, int age);

    // The shown shelf, or null.
    const PlaceableDefinitionListScriptableObject* ActiveShelf() const;

    void ForEachRef(RefVisitor& refs) override;

  private:
    // The tabs and the first shelf; `opening` tells the room which tab shows. False without a data set.
    bool FillShelves(bool opening);
    PurchaseItemButton* MakeButton(PurchaseItemButton* templ, Object* parent, std::vector<PurchaseItemButton*>& pool,
                                   size_t index, const std::function<void(Object*, int)>& place);
    int button_to_select_ = -1;
    // Items without a stored state share this one (never purchased).
    ItemStateData scratch_state_;
};

}  // namespace sprout
