#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/Identifiers.h"
#include "foundation/catalogue/PlaceableDefinition.h"
#include "platform/engine/Component.h"
#include "services/AdResult.h"

namespace sprout {

class GenericButton;
class Image;
class ItemsSelectionWidget;
class Label;
class PurchaseItemButton;

// The shop's purchase dialog for one item not yet owned: buy it with coins, or unlock it with
// one rewarded video. Short of coins it opens the coins-for-video offer instead.
class ConfirmPurchaseWidget : public Behaviour<ConfirmPurchaseWidget> {
  public:
    Image* display_image = nullptr;
    PurchaseItemButton* buy_button = nullptr;
    GenericButton* close_button = nullptr;
    std::shared_ptr<PlaceableDefinition> placeable_definition;
    PlaceableObjectCategory placeable_category = PlaceableObjectCategory::NONE;
    ItemsSelectionWidget* itemsSelectionWidget = nullptr;
    int32_t TAB_index = -1;
    Object* loading_ad_indicator_section = nullptr;
    PlaceablesDataSetCategory data_set_category = PlaceablesDataSetCategory::decoration;
    Label* item_name_text = nullptr;  // optional: the item's name over its picture
    // The items' display names from the catalogue; the localisation table may translate them
    // under "item_" + the id name.
    std::unordered_map<PlaceableObjectID, std::string> item_names;

    void SetUp(int tab_index, PlaceableObjectCategory category, std::shared_ptr<PlaceableDefinition> placeable_def,
               PlaceablesDataSetCategory data_set_category);
    void RefreshInterface();
    void ClosePressed();
    void BuyPressed(int response);
    void RewardCoinsResponse(int response);
    void PurchaseItemViaVideo(AdResult response);
    void CloseSystem();

    // "unlock_" + "_" + the item's id name: the rewarded-video placement of an unlock.
    static std::string UnlockPlacement(PlaceableObjectID id);

    void ForEachRef(RefVisitor& refs) override;

  private:
    bool bought_by_video_ = false;  // the reward came; the purchase sounds when the ad goes
};

}  // namespace sprout
