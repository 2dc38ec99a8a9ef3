/*
 * Runs the home menu and ties the two shops to the room, the child and the save record. Awake
 * boots the global systems, and Start does nothing unless that succeeded; Start then prepares the
 * record, the banner layout and the coin and age texts. Each edit button hides the menu bar, stops
 * the touch turn of the room and opens a shop, and that shop's state callback undoes this when it
 * reports 0. Callbacks that reach back to this component hold a Ref and test it, since they may
 * run after it is gone. Scene changes go behind the curtain when one is wired and happen directly
 * otherwise.
 */
#include "home/HomeScreenManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/GlobalVariables.h"
#include "foundation/LifeAlbum.h"
#include "home/BabyRoomManager.h"
#include "home/ItemsSelectionWidget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/characters/CharacterDisplayWidget.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/coins/CoinCounter.h"
#include "presentation/effects/ParticleEffect.h"
#include "presentation/effects/TouchInteractionWidget.h"
#include "presentation/global/GiftManager.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/LoadingScreenWidget.h"
#include "services/AdsManager.h"
#include "services/OptionsMenuWidget.h"

namespace sprout {
// The result of the boot is kept in booted_, which Start tests as well. After a failed boot
// nothing is subscribed, so OnDestroy has nothing to undo.
void HomeScreenManager::Awake() {
    booted_ = GlobalSystemsManager::EnsureBooted();
    if (!booted_) return;
    if (loading_screen_widget && !loading_screen_widget->object().activeSelf())
        loading_screen_widget->object().SetActive(true);
}

void HomeScreenManager::Start() {
    if (!booted_) return;
    // This has to come before the catalogue defaults and the coin and age reads below, which need
    // a save record to work on.
    if (!SaveDataManager::saveDataManager) {
        own_save_manager_ = std::make_unique<SaveDataManager>();
        own_save_manager_->loadGame();
    }
    if (itemsSelectionWidget && itemsSelectionWidget->placeablesDataSet)
        itemsSelectionWidget->placeablesDataSet->SaveAllDefaults();
    if (clothesItemsSelectionWidget && clothesItemsSelectionWidget->placeablesDataSet)
        clothesItemsSelectionWidget->placeablesDataSet->SaveAllDefaults();
    AdsManager* ads = AdsManager::instance.get();
    if (ads && ads->ShouldShowBannerAd() && HOME_SCREEN_RECT && SCREEN_WHEN_BANNER_IS_ACTIVE) {
        // Only the size and the anchored position are copied, so both rects need the same anchors
        // and pivot for the menu to land exactly on the banner layout.
        HOME_SCREEN_RECT->size_delta = SCREEN_WHEN_BANNER_IS_ACTIVE->size_delta;
        HOME_SCREEN_RECT->anchored_position = SCREEN_WHEN_BANNER_IS_ACTIVE->anchored_position;
    }
    UpdateCoinCount();
    SaveData* save = SaveDataManager::Live();
    if (current_age_text && save)
        current_age_text->SetText(GlobalSystemsManager::Translate("age", "AGE") + " " +
                                  std::to_string(save->current_level_index));
    if (save) {
        Ref<HomeScreenManager> self = this;
        coin_subscription_ = save->COIN_COUNT_CHANGED.Add([self] {
            if (HomeScreenManager* home = self.get()) home->UpdateCoinCount();
        });
        // The record is remembered next to the subscription id, because the id means something
        // only to the list that issued it.
        subscribed_record_ = save;
        subscribed_ = true;
    }
}

// The stored record pointer is compared with the live record before it is used. If a reload has
// replaced the record, the old one may no longer exist and its subscription went with it, so
// nothing is removed.
void HomeScreenManager::OnDestroy() {
    if (subscribed_ && subscribed_record_ && SaveDataManager::Live() == subscribed_record_)
        subscribed_record_->COIN_COUNT_CHANGED.Remove(coin_subscription_);
    subscribed_ = false;
}

// Runs once from Start and then on each coin change. A label without a CoinCounter gets the plain
// number instead; without a record or a label the call does nothing.
void HomeScreenManager::UpdateCoinCount() {
    SaveData* save = SaveDataManager::Live();
    if (!save || !coin_count_text) return;
    if (auto* counter = coin_count_text->GetComponent<CoinCounter>())
        counter->ChangeTo(save->coin_count, false);  // a gain pops the counter
    else
        coin_count_text->SetText(std::to_string(save->coin_count));
}

void HomeScreenManager::PlayClicked() {
    if (!loading_screen_widget) {
        PlayCurrentLevel(true);
        return;
    }
    Ref<HomeScreenManager> self = this;
    loading_screen_widget->OpenLoadingScreen([self](bool activated) {
        if (HomeScreenManager* home = self.get()) home->PlayCurrentLevel(activated);
    });
}

// The flag from the curtain is ignored, so the level loads whichever value arrives. The scene name
// comes from the saved index: index 3 loads "level_3", and without a record it is "level_0".
void HomeScreenManager::PlayCurrentLevel(bool) {
    SaveData* save = SaveDataManager::Live();
    Engine::Current().LoadScene("level_" + std::to_string(save ? save->current_level_index : 0));
}

void HomeScreenManager::AlbumClicked() {
    // Only the first click counts; repeated taps while the curtain closes must not start a second
    // change of scene.
    if (leaving_for_album_) return;
    leaving_for_album_ = true;
    LifeAlbum::request = AlbumRequest{};  // the shelf of lives, closing back home
    if (!loading_screen_widget) {
        Engine::Current().LoadScene(GlobalVariables::album_scene);
        return;
    }
    loading_screen_widget->OpenLoadingScreen([](bool covered) {
        if (covered) Engine::Current().LoadScene(GlobalVariables::album_scene);
    });
}

void HomeScreenManager::OptionsClicked() {
    Log::Info("HomeScreenManager: OptionsClicked");
    if (options_menu_widget) options_menu_widget->SetUp();
}

void HomeScreenManager::RoomRotation(bool on) {
    if (room_rotation_touchInteractionWidget) room_rotation_touchInteractionWidget->Activate(on);
}

void HomeScreenManager::ShowMenuBar(bool show) {
    for (Object* o : menu_bar)
        if (o) o->SetActive(show);
}

// Moves the room to the close-up before opening the shop. The order matters because SetUp already
// calls back while it runs: it reports the first tab and then that shelf's active item, so the
// room gets its framing for the tab after the general focus.
void HomeScreenManager::EditRoomClicked() {
    if (babyRoomManager) babyRoomManager->FocusOn(babyRoomManager->focus_camera);
    if (top_bar_backing) top_bar_backing->SetActive(true);
    ShowMenuBar(false);
    if (itemsSelectionWidget) {
        Ref<HomeScreenManager> self = this;
        Ref<BabyRoomManager> room = babyRoomManager;
        itemsSelectionWidget->SetUp(
            [self](int32_t response) {
                if (HomeScreenManager* home = self.get()) home->RoomItemSelectionWidgetStateCallback(response);
            },
            [self](const PlaceableDefinition& placeable, int32_t state) {
                if (HomeScreenManager* home = self.get()) home->RoomItemSelectionCallback(placeable, state);
            },
            [room, shop = Ref<ItemsSelectionWidget>(itemsSelectionWidget)](PlaceableObjectCategory category) {
                // The shelf's size sets how tall the shop window stands over the close-up.
                const ItemsSelectionWidget* widget = shop.get();
                const auto* shelf =
                    widget && widget->placeablesDataSet ? widget->placeablesDataSet->FindShelf(category) : nullptr;
                // A category without a shelf is passed on as -1, which keeps it apart from an
                // existing shelf with 0 items.
                const int items = shelf ? static_cast<int>(shelf->placeables.size()) : -1;
                if (BabyRoomManager* r = room.get()) r->EditRoomTabClickedCallback(category, items);
            });
    }
    RoomRotation(false);
}

// The shop sends 0 from its CloseSystem; other values leave the shop view as it is. This reverses
// each step of EditRoomClicked: camera, backing, menu bar and touch turn.
void HomeScreenManager::RoomItemSelectionWidgetStateCallback(int response) {
    if (response != 0) return;
    if (babyRoomManager) babyRoomManager->FocusOn(babyRoomManager->default_camera);
    if (top_bar_backing) top_bar_backing->SetActive(false);
    ShowMenuBar(true);
    RoomRotation(true);
}

// The shop reports -1 for an item that is selected or previewed and 1 for one just bought. Both
// put the object in its slot, but only 1 passes true as the last argument of SetProperty.
void HomeScreenManager::RoomItemSelectionCallback(const PlaceableDefinition& placeable, int state) {
    if ((state != 1 && state != -1) || !babyRoomManager) return;
    // NONE comes from a shelf without an active item. It has to empty the slot here, as there is
    // no object to place, and this also removes an earlier preview.
    if (placeable.object_id == PlaceableObjectID::NONE) {
        babyRoomManager->ClearSlot(placeable.object_category);
        return;
    }
    babyRoomManager->SetProperty(placeable.object_category, placeable.object_id, true, state == 1);
}

// Unlike the room shop this one gets no tab callback, so changing tabs moves no camera. The
// character display is switched on only while this shop is open.
void HomeScreenManager::EditClothesClicked() {
    ShowMenuBar(false);
    if (clothesItemsSelectionWidget) {
        Ref<HomeScreenManager> self = this;
        clothesItemsSelectionWidget->SetUp(
            [self](int32_t response) {
                if (HomeScreenManager* home = self.get()) home->ClothesItemSelectionWidgetStateCallback(response);
            },
            [self](const PlaceableDefinition& placeable, int32_t state) {
                if (HomeScreenManager* home = self.get()) home->ClothesItemSelectionCallback(placeable, state);
            },
            {});
    }
    if (babyRoomManager && babyRoomManager->characterDisplayWidget)
        babyRoomManager->characterDisplayWidget->object().SetActive(true);
    RoomRotation(false);
}

void HomeScreenManager::ClothesItemSelectionWidgetStateCallback(int response) {
    if (response != 0) return;
    ShowMenuBar(true);
    if (babyRoomManager && babyRoomManager->characterDisplayWidget)
        babyRoomManager->characterDisplayWidget->object().SetActive(false);
    RoomRotation(true);
}

// Dresses the child in the room and the one in the shop's display alike, so that they match once
// the shop closes. The state affects only the purchase effect: previews with -1 dress both too.
void HomeScreenManager::ClothesItemSelectionCallback(const PlaceableDefinition& placeable, int state) {
    FAIL_IF_UNWIRED(babyRoomManager);
    CharacterDisplayWidget* display = babyRoomManager->characterDisplayWidget;
    if (state == 1 && display && display->clothes_purchased_indication) {
        Object& effect = display->clothes_purchased_indication->object();
        // Switching the object off and on again gives each purchase a fresh start, even if the
        // effect is still active from the one before.
        effect.SetActive(false);
        effect.SetActive(true);
        display->clothes_purchased_indication->Play();
    }
    if (CharacterWidget* child = babyRoomManager->main_character)
        child->SetProperty(placeable.object_category, placeable.object_id);
    if (display && display->my_character)
        display->my_character->SetProperty(placeable.object_category, placeable.object_id);
}

void HomeScreenManager::OpenBirthdayGiftsOptions() {
    if (!loading_screen_widget) {
        ActuallyGoToGiftsOptions(true);
        return;
    }
    Ref<HomeScreenManager> self = this;
    loading_screen_widget->OpenLoadingScreen([self](bool active) {
        if (HomeScreenManager* home = self.get()) home->ActuallyGoToGiftsOptions(active);
    });
}

// Takes the gifts for the current index first and only then raises the index. At index 3 the group
// for 3 is stored and the record moves on to 4; at max_level_index the index stays where it is.
// The record is saved before the scene changes, so the gift scene starts from the stored group.
void HomeScreenManager::ActuallyGoToGiftsOptions(bool) {
    SaveDataManager* manager = SaveDataManager::saveDataManager;
    GlobalSystemsManager* global = GlobalSystemsManager::globalSystemsManager.get();
    FAIL_IF_UNWIRED(manager);
    SaveData& save = manager->save_data;
    TEMP_GIFT_GROUP.reset();
    if (global && global->giftManager)
        TEMP_GIFT_GROUP = global->giftManager->GetGiftGroup(Gender::boy, save.current_level_index);
    if (!TEMP_GIFT_GROUP) {
        Log::Error("HomeScreenManager: ERROR : age higher than GIFTS");
        // Nothing to offer: withdraw the curtain so the menu can be used again.
        if (loading_screen_widget) loading_screen_widget->CloseLoadingScreen({});
        return;
    }
    save.gifts_to_grant = {*TEMP_GIFT_GROUP};
    save.current_level_index = std::min(save.current_level_index + 1, GlobalSystemsManager::max_level_index);
    manager->saveGame();
    Engine::Current().LoadScene("GiftSelection");
}

// Menu bar entries are visited by reference, so the visitor can change the stored pointers
// themselves and not just copies of them.
void HomeScreenManager::ForEachRef(RefVisitor& refs) {
    refs(loading_screen_widget, coin_count_text, current_age_text, options_menu_widget, itemsSelectionWidget,
         clothesItemsSelectionWidget, babyRoomManager, HOME_SCREEN_RECT, SCREEN_WHEN_BANNER_IS_ACTIVE,
         room_rotation_touchInteractionWidget, top_bar_backing);
    for (Object*& o : menu_bar) refs(o);
}

}  // namespace sprout
