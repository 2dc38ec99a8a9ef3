#pragma once
#include <glm/glm.hpp>

#include "foundation/SaveData.h"
#include "home/gifts/GiftPlaceableObject.h"
#include "platform/engine/Component.h"
#include "platform/ui/Label.h"
#include "presentation/coins/AnimationCurve.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/LoadingScreenWidget.h"
#include "services/AdResult.h"

namespace sprout {

// The controller of the "GiftSelection" scene: offers the oldest queued gift group (a free
// gift beside a special one for a video, or a lone gift), hands the chosen gift to the room
// and goes on to the next queued group or home. Each scene load handles exactly one group.
class GiftSelectionWidget : public Behaviour<GiftSelectionWidget> {
  public:
    static constexpr float kNoThanksDelay = 2.f;

    Ref<GenericButton> choice_1;
    Ref<GenericButton> choice_2;
    Ref<GenericButton> collect_single_button;
    Ref<GenericButton> no_thanks_button;
    Ref<Object> choice_1_content_holder;
    Ref<Object> choice_2_content_holder;
    Ref<Object> SINGLE_choice_content_holder;
    glm::vec3 rotation_axis{0.f, 0.f, 1.f};
    float rotation_limit = 8.f;
    float speed = 1.f;
    GiftGroup gift_group;
    Ref<GiftPlaceableObject> normal_gift_placeable_object;
    Ref<GiftPlaceableObject> special_gift_placeable_object;
    Ref<GiftPlaceableObject> SINGLE_special_gift_placeable_object;
    Ref<Label> debug_text;
    AnimationCurve animation_curve;
    Ref<LoadingScreenWidget> loadingScreenWidget;
    Ref<Object> multiple_options_panel;
    Ref<Object> single_option_panel;
    bool special_was_chosen = false;
    bool reward_was_granted = false;

    // The world halves of the two layouts (the gift models), shown with their panels.
    Ref<Object> multiple_options_world;
    Ref<Object> single_option_world;
    // Gift names under the pictures, and the lone gift's take button caption.
    Ref<Label> normal_name_text;
    Ref<Label> special_name_text;
    Ref<Label> single_name_text;

    void GiftSelected(int index);
    void GetGiftViaVideo(AdResult response);
    void CollectSingleSpecialGiftClicked();
    void GetSingleSpecialGiftViaVideo(AdResult response);
    void NoThanksClicked();
    void GotoHomeScreen();
    void ActuallyGotoHomeScreen(bool activated);
    void ReloadGiftSelection(bool activated);
    Sequence WaitAndDo(float waitTime);

    // The video placement of a special gift: "birthday_gift_" + "_" + its name.
    static std::string PlacementFor(GiftID special);

    // True when the lone gift on offer is a free (normal) one.
    bool LoneGiftIsFree() const { return lone_free_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void RequestSpecialVideo(void (GiftSelectionWidget::*response)(AdResult));
    void VideoResponse(AdResult response, GenericButton* button);
    void ShowLayout(bool multiple);
    void DropEmptyGroupAndGoOn();
    bool lone_free_ = false;
    bool leaving_ = false;
};

}  // namespace sprout
