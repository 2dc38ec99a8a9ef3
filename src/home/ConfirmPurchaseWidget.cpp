/*
 * Shows one shop item with its price and carries out its purchase, by coins or by a rewarded ad.
 * SetUp stores the item and its tab and has to come first, because BuyPressed acts on what was
 * stored. Coins are settled within the press; an ad answers later through PurchaseItemViaVideo,
 * first recording the item and then closing the dialog. When the coins do not suffice, the player
 * is offered coins for a video instead. CloseSystem ends each path that closes the dialog and
 * hands control back to the shelf.
 */
#include "home/ConfirmPurchaseWidget.h"

#include <string>

#include "foundation/CoinMath.h"
#include "foundation/SaveDataManager.h"
#include "home/ItemsSelectionWidget.h"
#include "home/PurchaseItemButton.h"
#include "home/prompts/WatchVideoForRewardWidget.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/GlobalServices.h"
#include "services/MaxABTestingManager.h"

namespace sprout {

// Gives each item its own ad placement by joining the shared placement and the id: "shop" and
// "lamp" would give "shop_lamp". The shared placement is also passed to the ad separately.
std::string ConfirmPurchaseWidget::UnlockPlacement(PlaceableObjectID id) {
    return AnalyticsManager::meta_purchase_placement + "_" + ToString(id);
}

namespace {
constexpr const char* kCoinIcon = "ui/coin.svg";
}  // namespace

void ConfirmPurchaseWidget::SetUp(int tab_index, PlaceableObjectCategory category,
                                  std::shared_ptr<PlaceableDefinition> placeable_def,
                                  PlaceablesDataSetCategory set_category) {
    // Without a definition nothing is changed or shown, and an item stored earlier stays in place.
    if (!placeable_def) return;
    TAB_index = tab_index;
    placeable_category = category;
    // The parameter is empty after the move, so everything below reads the member.
    placeable_definition = std::move(placeable_def);
    data_set_category = set_category;
    if (display_image) display_image->sprite = placeable_definition->sprite;
    if (item_name_text) {
        const PlaceableObjectID id = placeable_definition->object_id;
        // The name has three sources: the translation is asked for first, with the text from
        // item_names as its fallback, or the id itself when there is no such text.
        auto it = item_names.find(id);
        item_name_text->SetText(GlobalSystemsManager::Translate("item_" + ToString(id),
                                                                it != item_names.end() ? it->second : ToString(id)));
    }
    if (itemsSelectionWidget && buy_button)
        itemsSelectionWidget->SetUpPurchaseButton(
            buy_button, placeable_definition, 0, [this](int32_t response) { BuyPressed(response); },
            buy_button->my_button_definition);
    // The item is shown above; the price button shows what it is paid with.
    if (buy_button && placeable_definition->purchase_method == PurchaseMethod::coin)
        if (Image* icon = buy_button->button_additional_image.get()) icon->sprite = kCoinIcon;
    if (loading_ad_indicator_section)
        loading_ad_indicator_section->SetActive(placeable_definition->purchase_method == PurchaseMethod::video);
    RefreshInterface();
    object().SetActive(true);
    if (itemsSelectionWidget) itemsSelectionWidget->HideCloseButton(true);
}

// Called by SetUp, and after a failed ad or a coin offer, so that the player can buy or close
// again.
void ConfirmPurchaseWidget::RefreshInterface() {
    if (close_button) close_button->enableButton(true);
    if (buy_button) buy_button->enableButton(true);
}

void ConfirmPurchaseWidget::ClosePressed() {
    // Re-showing the shelf re-selects the active item, which replaces the preview.
    if (itemsSelectionWidget) itemsSelectionWidget->RefreshAndShowActiveShelf();
    CloseSystem();
}

void ConfirmPurchaseWidget::BuyPressed(int) {
    if (!placeable_definition) return;
    const PlaceableDefinition& def = *placeable_definition;
    SaveDataManager* manager = SaveDataManager::saveDataManager;
    switch (def.purchase_method) {
        case PurchaseMethod::video: {
            AdsManager* ads = AdsManager::instance.get();
            // With no ad ready the dialog stays open and the buy button works again, so the player
            // can retry.
            if (!ads || !ads->CanPlayRewardedAd()) {
                if (buy_button) buy_button->enableButton(true);
                return;
            }
            const std::string name = ToString(def.object_id);
            // The ad outlasts this call and the dialog may be gone when it answers; the Ref then
            // makes the answer do nothing.
            Ref<ConfirmPurchaseWidget> self = this;
            ads->PlayRewardedAd(
                UnlockPlacement(def.object_id),
                [self](AdResult response) {
                    if (ConfirmPurchaseWidget* w = self.get()) w->PurchaseItemViaVideo(response);
                },
                AnalyticsManager::meta_purchase_placement, name, 1, AdRequesterType::nursery);
            return;
        }
        case PurchaseMethod::real_money:
            // No purchase path in this game; the dialog can still be closed.
            return;
        case PurchaseMethod::coin:
            break;
    }
    FAIL_IF_UNWIRED(manager);
    SaveData& save = manager->save_data;
    // Checked before anything is written, so a refused purchase leaves both the coins and the
    // items as they were.
    if (!CanAfford(save.coin_count, def.price)) {
        Log::Info("ConfirmPurchaseWidget: Item Can't afford it?");
        const MaxABTestingManager* variables = GlobalServices::Variables();
        // The offer shows 100 coins when no test variables are available.
        const int reward = variables ? variables->reward_amount : 100;
        WatchVideoForRewardWidget* offer =
            itemsSelectionWidget ? itemsSelectionWidget->watchVideoForRewardWidget : nullptr;
        const std::string coin_picture = (itemsSelectionWidget && itemsSelectionWidget->COIN_DEFINITION)
                                             ? itemsSelectionWidget->COIN_DEFINITION->sprite
                                             : std::string("ui/coin.svg");
        if (offer) {
            Ref<ConfirmPurchaseWidget> self = this;
            // The offer's answer does not complete the purchase. It leads back to this dialog,
            // where the player has to press buy again.
            offer->SetUp(std::to_string(reward), "", coin_picture, [self](int32_t response) {
                if (ConfirmPurchaseWidget* w = self.get()) w->RewardCoinsResponse(response);
            });
        } else {
            Log::Error("ConfirmPurchaseWidget: no coins-for-video offer in this scene");
            RefreshInterface();
        }
        return;
    }
    Log::Info("ConfirmPurchaseWidget: Item Purchased?");
    // The item and the coins are both changed before the single save, so neither is written
    // without the other.
    save.PurchasePlaceable(placeable_category, def.object_id, true);
    // The price is widened to 64 bits before it is negated, then added as a negative amount: 250
    // coins and a price of 100 leave 150.
    save.SetCoinCount(CoinsPlus(save.coin_count, -static_cast<int64_t>(def.price)));
    manager->saveGame();
    Audio::Instance().PlayEffect("purchase");
    if (AnalyticsManager* analytics = GlobalServices::Analytics())
        analytics->LogPlaceablePurchased(data_set_category, ToString(def.object_id), ToString(PurchaseMethod::coin));
    // The shelf hears of the purchase before CloseSystem sets it up again.
    if (itemsSelectionWidget) itemsSelectionWidget->ConfirmPurchaseCallback(1);
    CloseSystem();
}

// The answer's value is not looked at, because the next press of buy checks the coins afresh.
void ConfirmPurchaseWidget::RewardCoinsResponse(int) { RefreshInterface(); }

// One ad can report more than once. Completed stores the item but leaves the dialog open, and
// Closed then plays the sound and closes it. An ad closed without Completed gives no item.
void ConfirmPurchaseWidget::PurchaseItemViaVideo(AdResult response) {
    Log::Infof("ConfirmPurchaseWidget: PurchaseItemViaVideo :{}", static_cast<int>(response));
    switch (response) {
        case AdResult::Completed:
            if (placeable_definition && SaveDataManager::saveDataManager) {
                SaveDataManager::saveDataManager->save_data.PurchasePlaceable(placeable_category,
                                                                              placeable_definition->object_id, true);
                SaveDataManager::saveDataManager->saveGame();
                // Remembers the reward until Closed arrives, since that report does not say
                // whether the item was earned.
                bought_by_video_ = true;
            }
            break;
        case AdResult::Closed:
            // The ad had the sound: the purchase sounds once it has gone.
            if (bought_by_video_) Audio::Instance().PlayEffect("purchase");
            // Cleared so that a later ad closed without a reward does not play the purchase sound.
            bought_by_video_ = false;
            // After a reward the re-shown shelf selects the new item, which shows it.
            if (itemsSelectionWidget) itemsSelectionWidget->RefreshAndShowActiveShelf();
            CloseSystem();
            break;
        case AdResult::NotShown:
            if (GlobalSystemsManager* global = GlobalSystemsManager::globalSystemsManager.get())
                global->DisplayError(GlobalSystemsManager::Translate("error", "ERROR!"),
                                     GlobalSystemsManager::Translate("something_wrong",
                                                                     "Sorry! Something went wrong! Please Try Again!"));
            // Nothing was bought, so the dialog stays open under the error message with its
            // buttons working.
            RefreshInterface();
            break;
        default:
            break;
    }
}

// Undoes what SetUp did to the shelf's close button, then sets up the tab the player came from, so
// the shelf reflects the save after a purchase.
void ConfirmPurchaseWidget::CloseSystem() {
    if (itemsSelectionWidget) itemsSelectionWidget->HideCloseButton(false);
    object().SetActive(false);
    if (itemsSelectionWidget) itemsSelectionWidget->SetUpShelf(TAB_index);
}

void ConfirmPurchaseWidget::ForEachRef(RefVisitor& refs) {
    refs(display_image, buy_button, close_button, itemsSelectionWidget, loading_ad_indicator_section, item_name_text);
}

}  // namespace sprout
