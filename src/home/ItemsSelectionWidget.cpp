/*
 * Fills a shop from a catalogue, with one tab per shelf and one button per item, and reports the
 * player's choices through callbacks. SetUp stores the callbacks and fills the tabs; choosing a
 * tab builds its shelf, which then presses the button of the category's active item, so the normal
 * click path runs. Ownership is copied from the save record into the definitions by
 * RefreshShelfData, and the buttons read that copy, so after a purchase the data must be refreshed
 * before the shelf is rebuilt. Tab and item indices are positions both in the catalogue and in the
 * button pools, and the two must stay aligned.
 */
#include "home/ItemsSelectionWidget.h"

#include <string>

#include "foundation/SaveDataManager.h"
#include "home/ConfirmPurchaseWidget.h"
#include "home/PurchaseItemButton.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"

namespace sprout {
namespace {

constexpr glm::vec4 kPriceColor{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};              // plum
constexpr glm::vec4 kUnaffordablePriceColor{0xd9 / 255.f, 0x53 / 255.f, 0x4f / 255.f, 1.f};  // no-life red

int Age() {
    SaveData* save = SaveDataManager::Live();
    return save ? save->current_level_index : 0;
}

void WriteSave() {
    if (SaveDataManager::saveDataManager) SaveDataManager::saveDataManager->saveGame();
}

}  // namespace

// The level itself already unlocks: an item with unlockable_after_level 3 is locked at ages 0 to 2
// and free from 3 on.
bool ItemsSelectionWidget::IsAgeLocked(const PlaceableDefinition& definition, int age) {
    return age < definition.unlockable_after_level;
}

// Null until a shelf has been shown, since the index starts each filling at -1. The pointer leads
// into placeables_list, so it holds only while that list is not resized.
const PlaceableDefinitionListScriptableObject* ItemsSelectionWidget::ActiveShelf() const {
    if (!placeablesDataSet || ACTIVE_TAB_INDEX < 0 ||
        ACTIVE_TAB_INDEX >= static_cast<int>(placeablesDataSet->placeables_list.size()))
        return nullptr;
    return &placeablesDataSet->placeables_list[ACTIVE_TAB_INDEX];
}

// Grows the pool until it reaches the index, so a position skipped for an empty definition still
// gets a button and pool indices keep matching shelf indices. The result can be null, either for
// want of a template or parent or because the copy has no PurchaseItemButton, so callers test it.
PurchaseItemButton* ItemsSelectionWidget::MakeButton(PurchaseItemButton* templ, Object* parent,
                                                     std::vector<PurchaseItemButton*>& pool, size_t index,
                                                     const std::function<void(Object*, int)>& place) {
    // Buttons are made on first need and kept for every later opening.
    while (pool.size() <= index) {
        if (!templ || !parent) return nullptr;
        Object* copy = Object::Instantiate(templ->object(), parent);
        // The pool size before the push is the new button's index, so the first copy ends in "_0"
        // and is placed at position 0.
        copy->SetName(templ->object().name() + "_" + std::to_string(pool.size()));
        auto* button = copy->GetComponent<PurchaseItemButton>();
        if (place) place(copy, static_cast<int>(pool.size()));
        pool.push_back(button);
    }
    return pool[index];
}

// The callbacks must be stored before the shelves are filled, because filling selects the first
// tab and its active item and calls them at once. The window opens only if there is a catalogue to
// show.
void ItemsSelectionWidget::SetUp(IndexCallback state_callback, ItemSelectionCallback itemSelectionCallback,
                                 TabSelectionCallback tabSelectionCallback) {
    if (confirmPurchaseWidget) confirmPurchaseWidget->object().SetActive(false);
    WIDGET_STATE_CALLBACK = std::move(state_callback);
    ITEM_SELECTION_CALLBACK = std::move(itemSelectionCallback);
    TAB_SELECTION_CALLBACK = std::move(tabSelectionCallback);
    if (!FillShelves(true)) return;
    if (my_generic_window) my_generic_window->Setup("", "", {});
}

// Builds the tabs and the first shelf without selecting anything, so no callback runs and the
// record is not written. The art is readied afterwards, when the buttons already carry their
// pictures.
void ItemsSelectionWidget::ReadyBeforeOpening() {
    if (!FillShelves(false)) return;
    ReadyArtAhead(object());
}

bool ItemsSelectionWidget::FillShelves(bool opening) {
    ACTIVE_TAB_INDEX = -1;
    ACTIVE_ITEM_CLICKED_INDEX = -1;
    if (!placeablesDataSet || placeablesDataSet->placeables_list.empty()) {
        if (opening) Log::Error("ItemsSelectionWidget: no data set; the shop does not open");
        return false;
    }
    // Pooled tabs are hidden first and shown again one by one, so a catalogue with fewer shelves
    // than the last leaves no old tabs visible.
    for (PurchaseItemButton* tab : tab_buttons)
        if (tab) tab->object().SetActive(false);
    for (size_t t = 0; t < placeablesDataSet->placeables_list.size(); ++t) {
        PurchaseItemButton* tab = MakeButton(tab_button_template, TABS_content, tab_buttons, t, place_tab_button);
        if (!tab) {
            Log::Error("ItemsSelectionWidget: no tab button template");
            break;
        }
        tab->my_index = static_cast<int32_t>(t);
        tab->clicked_callback = [this](int32_t index) { TabClicked(index); };
        // Tabs are reused on every filling, so listeners left from an earlier one are dropped
        // before the tab is set up again.
        tab->m_MyEvent.RemoveAllListeners();
        tab->SetUp("", placeablesDataSet->placeables_list[t].sprite, nullptr, {}, true);
        tab->object().SetActive(true);
        RefreshShelfData(static_cast<int>(t));
    }
    // TabClicked also tells the owner which category is showing, while the direct call only builds
    // the shelf.
    if (opening)
        TabClicked(0);
    else
        SetUpShelf(0, false);
    return true;
}

// Copies each item's saved state into its definition, where SetUpPurchaseButton and ItemClicked
// read it. Without a record, or with a category the record does not know, each item gets the blank
// state.
void ItemsSelectionWidget::RefreshShelfData(int tab_index) {
    if (!placeablesDataSet || tab_index < 0 || tab_index >= static_cast<int>(placeablesDataSet->placeables_list.size()))
        return;
    auto& shelf = placeablesDataSet->placeables_list[tab_index];
    SaveData* save = SaveDataManager::Live();
    const int position = save ? save->GetIndexForCategory(shelf.category) : -1;
    for (auto& definition : shelf.placeables) {
        if (!definition) continue;
        // Items the record does not hold read as its blank state: not purchased.
        definition->itemStateData =
            (save && position >= 0) ? save->GetPlaceableSaveState(position, definition->object_id) : scratch_state_;
        // Set after the copy because the blank state is shared by different items and cannot carry
        // the right id for each.
        definition->itemStateData.id = definition->object_id;
    }
}

// The owner hears of the category before the shelf is built, so the room is already framed for it
// when the active item is reported.
void ItemsSelectionWidget::TabClicked(int index) {
    if (!placeablesDataSet || index < 0 || index >= static_cast<int>(placeablesDataSet->placeables_list.size())) return;
    if (TAB_SELECTION_CALLBACK) TAB_SELECTION_CALLBACK(placeablesDataSet->placeables_list[index].category);
    SetUpShelf(index);
}

// Buttons are reused for different items, so each indicator is first put back to its plain state
// and then switched on where the item needs it. An owned item stops there; for the rest the age
// lock comes before the video offer, so a locked video item shows its age and not "FREE".
void ItemsSelectionWidget::SetUpPurchaseButton(PurchaseItemButton* item_button,
                                               const std::shared_ptr<PlaceableDefinition>& definition, int index,
                                               IndexCallback clicked_callback,
                                               std::shared_ptr<const ButtonUIDefinition> buttonUIDefinition) {
    if (!item_button || !definition) return;
    const PlaceableDefinition& def = *definition;
    const bool owned = def.itemStateData.purchased;
    // The caption's colour tells the state: plum on the price badge, coral for a price the
    // player cannot pay yet, the style's own colour for "Owned" on the bare button.
    const SaveData* save = SaveDataManager::Live();
    // Only coin items are measured against the purse: a price of 50 is affordable with 50 coins
    // and not with 49. Without a record no coin item is affordable.
    const bool affordable = def.purchase_method != PurchaseMethod::coin || (save && save->coin_count >= def.price);
    if (owned)
        item_button->caption_color.reset();
    else
        item_button->caption_color = affordable || IsAgeLocked(def, Age()) ? kPriceColor : kUnaffordablePriceColor;
    item_button->SetUp(owned ? GlobalSystemsManager::Translate("owned", "Owned") : std::to_string(def.price),
                       def.sprite, std::move(buttonUIDefinition), {}, true);
    // A shop button shows its picture and its text together.
    if (Label* text = item_button->button_text.get()) text->gameObject()->SetActive(true);
    item_button->my_index = index;
    item_button->clicked_callback = std::move(clicked_callback);
    item_button->object().SetActive(true);
    if (item_button->price_panel) item_button->price_panel->gameObject()->SetActive(!owned);
    item_button->ActivateWatchVideoIndicationStuff(false);
    if (item_button->item_in_use_indication) item_button->item_in_use_indication->gameObject()->SetActive(false);
    if (item_button->locked_indicator) item_button->locked_indicator->gameObject()->SetActive(false);
    Image* picture = item_button->button_additional_image.get();
    if (picture) picture->color = normal_image_color;
    // Leaving here means that an owned item never looks locked, even if its age lies above the
    // current one.
    if (owned) return;
    if (IsAgeLocked(def, Age())) {
        if (picture) picture->color = locked_image_color;
        if (item_button->locked_indicator) item_button->locked_indicator->gameObject()->SetActive(true);
        // Replaces the price set above: an item unlocked after level 4 reads "AGE 4" while the
        // player is younger.
        if (Label* text = item_button->button_text.get())
            text->SetText(GlobalSystemsManager::Translate("age", "AGE") + " " +
                          std::to_string(def.unlockable_after_level));
    } else if (def.purchase_method == PurchaseMethod::video) {
        if (Label* text = item_button->button_text.get())
            text->SetText(GlobalSystemsManager::Translate("free", "FREE"));
        item_button->ActivateWatchVideoIndicationStuff(true);
    }
}

// Hides the old buttons, moves the tab highlight, sets up a button per item and, if asked, selects
// the active one. An index outside the catalogue changes nothing, so callers may pass
// ACTIVE_TAB_INDEX while it is still -1.
void ItemsSelectionWidget::SetUpShelf(int shlef_index, bool select) {
    if (!placeablesDataSet || shlef_index < 0 ||
        shlef_index >= static_cast<int>(placeablesDataSet->placeables_list.size()))
        return;
    button_to_select_ = -1;
    for (PurchaseItemButton* b : item_buttons)
        if (b) b->object().SetActive(false);
    // The old tab is enabled before the new one is disabled. When the same shelf is rebuilt both
    // are one tab, and the reverse order would leave it enabled.
    if (ACTIVE_TAB_INDEX >= 0 && ACTIVE_TAB_INDEX < static_cast<int>(tab_buttons.size()) &&
        tab_buttons[ACTIVE_TAB_INDEX])
        tab_buttons[ACTIVE_TAB_INDEX]->enableButton(true);
    if (shlef_index < static_cast<int>(tab_buttons.size()) && tab_buttons[shlef_index])
        tab_buttons[shlef_index]->enableButton(false);
    ACTIVE_TAB_INDEX = shlef_index;

    auto& shelf = placeablesDataSet->placeables_list[shlef_index];
    for (Image* background : shelf_background_images)
        if (background) background->color = shelf.category_color;
    SaveData* save = SaveDataManager::Live();
    const int position = save ? save->GetIndexForCategory(shelf.category) : -1;
    const ItemStateData* active = (save && position >= 0) ? save->GetActivePlaceable(position) : nullptr;
    for (size_t i = 0; i < shelf.placeables.size(); ++i) {
        const auto& definition = shelf.placeables[i];
        if (!definition) continue;
        PurchaseItemButton* button =
            MakeButton(item_button_template, ITEMS_content, item_buttons, i, place_item_button);
        if (!button) {
            Log::Error("ItemsSelectionWidget: no item button template");
            break;
        }
        if (active && active->id == definition->object_id) button_to_select_ = static_cast<int>(i);
        const bool owned = definition->itemStateData.purchased;
        // The video style is for items still to be earned; once owned, a video item takes the
        // default style like the others.
        auto style = (!owned && definition->purchase_method == PurchaseMethod::video) ? video_button_definition
                                                                                      : default_button_definition;
        SetUpPurchaseButton(
            button, definition, static_cast<int>(i), [this](int32_t index) { ItemClicked(index); }, style);
    }
    // Positions may depend on how many items the shelf holds, so after arranging for the new count
    // the whole pool is placed again, including buttons placed for an earlier shelf.
    if (arrange_shelf) {
        arrange_shelf(static_cast<int>(shelf.placeables.size()));
        for (size_t i = 0; i < item_buttons.size(); ++i)
            if (item_buttons[i] && place_item_button)
                place_item_button(&item_buttons[i]->object(), static_cast<int>(i));
    }
    // Cleared before the selection below, so that ItemClicked does not re-enable a button by an
    // index that belonged to the previous shelf.
    ACTIVE_ITEM_CLICKED_INDEX = -1;
    if (!select) return;
    // Every shelf set-up re-selects the category's active item (made active again and saved).
    if (button_to_select_ >= 0 && button_to_select_ < static_cast<int>(item_buttons.size())) {
        item_buttons[button_to_select_]->Clicked();
    } else if (ITEM_SELECTION_CALLBACK) {
        // A shelf without an active item (no hat yet): whatever was previewed goes away.
        PlaceableDefinition nothing;
        // The category is filled in even though there is no object, because the owner needs it to
        // know which slot to empty.
        nothing.object_category = shelf.category;
        nothing.object_id = PlaceableObjectID::NONE;
        ITEM_SELECTION_CALLBACK(nothing, -1);
    }
}

// An owned item becomes the active one and is saved; one not owned opens the purchase panel and
// leaves the record alone. Both are then reported with -1, so the player sees the item in place
// before deciding to buy.
void ItemsSelectionWidget::ItemClicked(int index) {
    Log::Infof("ItemsSelectionWidget: Clicked:{}", index);
    const PlaceableDefinitionListScriptableObject* shelf = ActiveShelf();
    if (!shelf || index < 0 || index >= static_cast<int>(shelf->placeables.size()) || !shelf->placeables[index]) return;
    // A shared pointer of its own keeps the definition alive through the callbacks below.
    const std::shared_ptr<PlaceableDefinition> definition = shelf->placeables[index];
    PurchaseItemButton* button = index < static_cast<int>(item_buttons.size()) ? item_buttons[index] : nullptr;
    if (IsAgeLocked(*definition, Age())) {
        // Locked items can be neither previewed nor bought.
        if (button) button->enableButton(true);
        return;
    }
    // The button chosen before is enabled again so it can be picked once more; a second click on
    // the same item skips this.
    if (ACTIVE_ITEM_CLICKED_INDEX >= 0 && ACTIVE_ITEM_CLICKED_INDEX != index) {
        Log::Infof("ItemsSelectionWidget: REENABLED LAST BUTTON:{}", ACTIVE_ITEM_CLICKED_INDEX);
        if (ACTIVE_ITEM_CLICKED_INDEX < static_cast<int>(item_buttons.size()))
            item_buttons[ACTIVE_ITEM_CLICKED_INDEX]->enableButton(true);
    }
    ACTIVE_ITEM_CLICKED_INDEX = index;
    Log::Infof("ItemsSelectionWidget: ItemClicked :{}", ToString(definition->object_id));
    if (definition->itemStateData.purchased) {
        if (SaveData* save = SaveDataManager::Live()) {
            save->SetActivePlaceable(shelf->category, definition->object_id);
            WriteSave();
        }
    } else if (confirmPurchaseWidget) {
        confirmPurchaseWidget->SetUp(ACTIVE_TAB_INDEX, shelf->category, definition, placeablesDataSet->category);
    }
    if (ITEM_SELECTION_CALLBACK) {
        // Remembered so that ConfirmPurchaseCallback can report the same item with 1 if the player
        // buys it.
        active_confirm_placeable = definition;
        ITEM_SELECTION_CALLBACK(*definition, -1);
    }
}

// Shows an item without touching the record or the clicked index. It also becomes the item that a
// later confirmation reports.
void ItemsSelectionWidget::PreviewPlaceable(const std::shared_ptr<PlaceableDefinition>& placeable) {
    if (!placeable || !ITEM_SELECTION_CALLBACK) return;
    active_confirm_placeable = placeable;
    ITEM_SELECTION_CALLBACK(*placeable, -1);
}

// The refresh comes first; otherwise a freshly bought item would be drawn from its old state, with
// its price still on it.
void ItemsSelectionWidget::RefreshAndShowActiveShelf() {
    RefreshShelfData(ACTIVE_TAB_INDEX);
    SetUpShelf(ACTIVE_TAB_INDEX);
}

// The purchase is reported before the rebuild, because the rebuild selects the active item again
// and ItemClicked may overwrite active_confirm_placeable. With any other response only the rebuild
// runs, and it replaces the preview with the active item or, if there is none, with NONE.
void ItemsSelectionWidget::ConfirmPurchaseCallback(int response) {
    if (response == 1 && active_confirm_placeable && ITEM_SELECTION_CALLBACK)
        ITEM_SELECTION_CALLBACK(*active_confirm_placeable, 1);
    RefreshAndShowActiveShelf();
}

void ItemsSelectionWidget::PurchaseCompleteSuccess() { RefreshAndShowActiveShelf(); }

void ItemsSelectionWidget::HideCloseButton(bool hide) {
    if (close_button) close_button->object().SetActive(!hide);
    if (close_button_bkg) close_button_bkg->SetActive(!hide);
}

void ItemsSelectionWidget::CloseSystem() {
    if (WIDGET_STATE_CALLBACK) {
        // The call goes through a copy, so the running function survives if the owner sets up this
        // shop again from inside it and replaces the stored callback.
        IndexCallback callback = WIDGET_STATE_CALLBACK;
        callback(0);
    }
    if (my_generic_window) my_generic_window->CloseWindow();
}

// Rebuilding is enough here, since price colours are worked out from the current coin count each
// time. Ownership has not changed, so the shelf data needs no refresh.
void ItemsSelectionWidget::RewardCoinsResponse(int response) {
    Log::Infof("ItemsSelectionWidget: RewardCoinsResponse :{}", response);
    SetUpShelf(ACTIVE_TAB_INDEX);
}

// Response 2 records the purchase, 0 only rebuilds the shelf, and other values change nothing. The
// purchase must be recorded before SetUpShelf runs, because that resets the clicked index which
// names the item.
void ItemsSelectionWidget::PurchaseItemViaVideo(int response) {
    Log::Infof("ItemsSelectionWidget: PurchaseItemViaVideo :{}", response);
    if (response == 2) {
        const PlaceableDefinitionListScriptableObject* shelf = ActiveShelf();
        if (shelf && ACTIVE_ITEM_CLICKED_INDEX >= 0 &&
            ACTIVE_ITEM_CLICKED_INDEX < static_cast<int>(shelf->placeables.size()))
            if (SaveData* save = SaveDataManager::Live()) {
                save->PurchasePlaceable(shelf->category, shelf->placeables[ACTIVE_ITEM_CLICKED_INDEX]->object_id, true);
                WriteSave();
            }
        RefreshShelfData(ACTIVE_TAB_INDEX);
    }
    if (response == 0 || response == 2) SetUpShelf(ACTIVE_TAB_INDEX);
}

void ItemsSelectionWidget::ForEachRef(RefVisitor& refs) {
    refs(my_generic_window, shelf_background_images, ITEMS_content, item_button_template, TABS_content,
         tab_button_template, watchVideoForRewardWidget, confirmPurchaseWidget, close_button, close_button_bkg);
    // The two pools go through Fresh, apart from the wired references above: they hold the buttons
    // that MakeButton creates while the shop runs.
    refs.Fresh(item_buttons);
    refs.Fresh(tab_buttons);
}

}  // namespace sprout
