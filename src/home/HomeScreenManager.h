#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "foundation/SaveData.h"
#include "foundation/SaveDataManager.h"
#include "foundation/catalogue/PlaceableDefinition.h"
#include "platform/engine/Component.h"

namespace sprout {

class BabyRoomManager;
class ItemsSelectionWidget;
class Label;
class LoadingScreenWidget;
class OptionsMenuWidget;
class RectTransform;
class TouchInteractionWidget;

// The home scene's controller: coins and age, the defaults of both catalogues, the banner
// layout, and the menu: play, options, decorate the room, dress the child and the birthday
// shortcut. It wires the two shops to the room and the child through their callbacks.
class HomeScreenManager : public Behaviour<HomeScreenManager> {
  public:
    LoadingScreenWidget* loading_screen_widget = nullptr;
    Label* coin_count_text = nullptr;
    Label* current_age_text = nullptr;
    OptionsMenuWidget* options_menu_widget = nullptr;
    ItemsSelectionWidget* itemsSelectionWidget = nullptr;
    ItemsSelectionWidget* clothesItemsSelectionWidget = nullptr;
    BabyRoomManager* babyRoomManager = nullptr;
    RectTransform* HOME_SCREEN_RECT = nullptr;
    RectTransform* SCREEN_WHEN_BANNER_IS_ACTIVE = nullptr;
    TouchInteractionWidget* room_rotation_touchInteractionWidget = nullptr;
    // The solid strip under the top bar while the room shop frames a close-up, so the wall
    // behind is cut at its edge rather than showing between the coins and the age.
    Object* top_bar_backing = nullptr;
    // The menu bar and its buttons: hidden while a shop's window, which stands over them, is open.
    std::vector<Object*> menu_bar;
    std::optional<GiftGroup> TEMP_GIFT_GROUP;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateCoinCount();
    void PlayClicked();
    void PlayCurrentLevel(bool activated);
    void OptionsClicked();
    // The album of the finished lives (a scene of its own), behind the curtain.
    void AlbumClicked();
    void EditRoomClicked();
    void RoomItemSelectionWidgetStateCallback(int response);
    void RoomItemSelectionCallback(const PlaceableDefinition& placeable, int state);
    void EditClothesClicked();
    void ClothesItemSelectionWidgetStateCallback(int response);
    void ClothesItemSelectionCallback(const PlaceableDefinition& placeable, int state);
    void OpenBirthdayGiftsOptions();
    void ActuallyGoToGiftsOptions(bool active);

    bool Booted() const { return booted_; }

    void ForEachRef(RefVisitor& refs) override;

  private:
    void RoomRotation(bool on);
    void ShowMenuBar(bool show);
    bool booted_ = false;
    bool subscribed_ = false;
    bool leaving_for_album_ = false;
    SimpleCallbackList::Id coin_subscription_ = 0;
    // The record the subscription was made on: a reload replaces the live record.
    SaveData* subscribed_record_ = nullptr;
    // Only when the scene was started without the boot scene's save manager.
    std::unique_ptr<SaveDataManager> own_save_manager_;
};

}  // namespace sprout
