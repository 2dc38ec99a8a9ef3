/*
 * Runs one round of gift choosing on the group at the front of the save's gifts_to_grant. Start
 * picks the two-gift or the lone-gift layout, or leaves at once when there is nothing to offer. A
 * tap or a video answer records its outcome in reward_was_granted and special_was_chosen, and
 * GotoHomeScreen turns those flags into a saved gift. They must therefore be set before it is
 * called. It removes the group, saves, brings the curtain down and loads this scene again or home,
 * depending on what is still queued.
 */
#include "home/gifts/GiftSelectionWidget.h"

#include "foundation/GlobalVariables.h"
#include "foundation/LifeAlbum.h"
#include "foundation/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "presentation/global/GiftManager.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/AnalyticsManager.h"
#include "services/LevelAds.h"

namespace sprout {
namespace {

// NONE clears the label instead of asking GiftManager for a name.
void SetName(Ref<Label>& label, GiftID gift) {
    if (Label* l = label.get()) l->SetText(gift == GiftID::NONE ? "" : GiftManager::DisplayName(gift));
}

}  // namespace

// The gift's name is part of the placement, so the placement varies with the special gift on
// offer.
std::string GiftSelectionWidget::PlacementFor(GiftID special) {
    return AnalyticsManager::birthday_gift_placement + "_" + ToString(special);
}

void GiftSelectionWidget::Awake() {
    if (LoadingScreenWidget* curtain = loadingScreenWidget.get()) curtain->gameObject()->SetActive(true);
}

// Panel and world models switch on the same flag, so the two halves on show belong to one layout.
void GiftSelectionWidget::ShowLayout(bool multiple) {
    if (Object* o = multiple_options_panel.get()) o->SetActive(multiple);
    if (Object* o = multiple_options_world.get()) o->SetActive(multiple);
    if (Object* o = single_option_panel.get()) o->SetActive(!multiple);
    if (Object* o = single_option_world.get()) o->SetActive(!multiple);
}

void GiftSelectionWidget::Start() {
    // Only WaitAndDo shows this button again, and Start runs that for a lone gift alone; with two
    // gifts on offer it stays hidden.
    if (GenericButton* b = no_thanks_button.get()) b->gameObject()->SetActive(false);
    SaveData* save = SaveDataManager::Live();
    if (!save) {
        // Started outside the boot: the global services bring the player back properly.
        GlobalSystemsManager::EnsureBooted();
        return;
    }
    // Has to come before front(), which is undefined on an empty list.
    if (save->gifts_to_grant.empty()) {
        Engine::Current().LoadScene(GlobalVariables::home_scene);
        return;
    }
    // A copy for display and for the video request. The queue itself stays untouched until the
    // player leaves, so quitting midway offers the same group again.
    gift_group = save->gifts_to_grant.front();
    // A half counts as present only if KnownOr, with NONE as its fallback, yields a real gift.
    // With normal set and special NONE, has_normal alone is true and the lone free path below is
    // taken.
    const bool has_normal = KnownOr(gift_group.normal, GiftID::NONE) != GiftID::NONE;
    const bool has_special = KnownOr(gift_group.special, GiftID::NONE) != GiftID::NONE;
    if (has_normal && has_special) {
        ShowLayout(true);
        if (GiftPlaceableObject* p = normal_gift_placeable_object.get()) p->SetUp(gift_group.normal, false);
        if (GiftPlaceableObject* p = special_gift_placeable_object.get()) p->SetUp(gift_group.special, false);
        SetName(normal_name_text, gift_group.normal);
        SetName(special_name_text, gift_group.special);
        return;
    }
    if (!has_normal && !has_special) {
        DropEmptyGroupAndGoOn();
        return;
    }
    // A lone gift: a special one costs a video; a lone free gift is simply taken.
    lone_free_ = has_normal;
    const GiftID lone = has_normal ? gift_group.normal : gift_group.special;
    ShowLayout(false);
    if (GiftPlaceableObject* p = SINGLE_special_gift_placeable_object.get()) p->SetUp(lone, false);
    SetName(single_name_text, lone);
    if (GenericButton* b = collect_single_button.get()) {
        if (Label* caption = b->button_text.get())
            caption->SetText(lone_free_ ? GlobalSystemsManager::Translate("gift_take", "Take it!")
                                        : GlobalSystemsManager::Translate("gift_watch_video", "Watch video"));
        if (Image* icon = b->button_additional_image.get()) icon->gameObject()->SetActive(false);
    }
    StartSequence(WaitAndDo(kNoThanksDelay));
}

// Skips the curtain and the reward steps of GotoHomeScreen. With three groups queued and an empty
// one in front, two remain and this scene loads again for the next; if it was the only one, home
// loads.
void GiftSelectionWidget::DropEmptyGroupAndGoOn() {
    // A group without any gift can never be offered; left queued it would hold back every
    // group behind it, so it goes (and is saved gone) at once.
    SaveData* save = SaveDataManager::Live();
    Log::Info("GiftSelection: a queued gift group holds no gift; dropping it");
    if (save && !save->gifts_to_grant.empty()) {
        save->gifts_to_grant.erase(save->gifts_to_grant.begin());
        SaveDataManager::saveDataManager->saveGame();
    }
    const bool more = save && !save->gifts_to_grant.empty();
    Engine::Current().LoadScene(more ? GlobalVariables::gift_selection_scene : GlobalVariables::home_scene);
}

// The button is looked up after the wait, not before, so it is the one wired at that moment that
// gets shown and enabled.
Sequence GiftSelectionWidget::WaitAndDo(float waitTime) {
    co_await Wait(waitTime);
    if (GenericButton* b = no_thanks_button.get()) {
        b->gameObject()->SetActive(true);
        b->enableButton(true);
    }
}

void GiftSelectionWidget::Update() {
    const float t = static_cast<float>(Time::time);
    // The angle is computed afresh from the clock each frame, so no error builds up. With the
    // default axis (0, 0, 1) and limit 8, a curve value of 0.5 turns choice 1 by 4 about z and
    // choice 2 by -4, so the pair sways in opposite directions.
    const glm::vec3 angles = rotation_axis * rotation_limit * animation_curve.Evaluate(speed * t);
    if (Object* o = choice_1_content_holder.get()) o->transform.local_euler = angles;
    if (Object* o = SINGLE_choice_content_holder.get()) o->transform.local_euler = angles;
    if (Object* o = choice_2_content_holder.get()) o->transform.local_euler = -angles;
}

// Index 0 is the free gift and leaves at once; index 1 is the special gift and needs a video
// first. Other values are ignored.
void GiftSelectionWidget::GiftSelected(int index) {
    if (index == 0) {
        reward_was_granted = true;
        special_was_chosen = false;
        GotoHomeScreen();
        return;
    }
    if (index != 1) return;
    // Without a video to show, the button is enabled again so that the player can retry or pick
    // the other gift.
    if (!LevelAds::IsRewardedAdReady()) {
        if (GenericButton* b = choice_2.get()) b->enableButton(true);
        return;
    }
    RequestSpecialVideo(&GiftSelectionWidget::GetGiftViaVideo);
}

void GiftSelectionWidget::CollectSingleSpecialGiftClicked() {
    if (lone_free_) {
        GiftSelected(0);
        return;
    }
    if (!LevelAds::IsRewardedAdReady()) {
        if (GenericButton* b = collect_single_button.get()) b->enableButton(true);
        return;
    }
    RequestSpecialVideo(&GiftSelectionWidget::GetSingleSpecialGiftViaVideo);
}

// Both layouts share this request; the member pointer decides which button the answer gives back.
// The ad outlives this call, so the lambda holds a Ref and drops the answer if the widget is gone
// by then.
void GiftSelectionWidget::RequestSpecialVideo(void (GiftSelectionWidget::*response)(AdResult)) {
    const std::string special = ToString(gift_group.special);
    Ref<GiftSelectionWidget> self = this;
    LevelAds::PlayRewardedAd(
        PlacementFor(gift_group.special),
        [self, response](AdResult r) {
            if (GiftSelectionWidget* w = self.get()) (w->*response)(r);
        },
        AnalyticsManager::birthday_gift_placement, special, 1, AdRequesterType::gift);
}

void GiftSelectionWidget::GetGiftViaVideo(AdResult response) { VideoResponse(response, choice_2.get()); }

void GiftSelectionWidget::GetSingleSpecialGiftViaVideo(AdResult response) {
    VideoResponse(response, collect_single_button.get());
}

// Completed only records the reward; the scene is left on Closed. Completed then Closed goes on
// with the special gift, while Closed alone means the video was cut short, so the button comes
// back and the player stays.
void GiftSelectionWidget::VideoResponse(AdResult response, GenericButton* button) {
    switch (response) {
        case AdResult::Completed:
            if (Label* d = debug_text.get()) d->SetText(d->text + "Recieve reward<br>");
            reward_was_granted = true;
            special_was_chosen = true;
            break;
        case AdResult::Closed:
            if (Label* d = debug_text.get()) d->SetText(d->text + "Dismissed<br>");
            if (reward_was_granted)
                GotoHomeScreen();
            else if (button)
                button->enableButton(true);
            break;
        // The reward flags are left alone here, so a failed video costs nothing and the group
        // remains on offer.
        case AdResult::NotShown:
            if (GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get())
                g->DisplayError(GlobalSystemsManager::Translate("error", "ERROR!"),
                                GlobalSystemsManager::Translate("something_wrong",
                                                                "Sorry! Something went wrong! Please Try Again!"));
            if (button) button->enableButton(true);
            break;
        default:
            break;
    }
}

// Normally nothing was granted by now, so the group is used up without a gift. If a video has
// already completed but not yet closed, the flag is set and the gift is still handed over.
void GiftSelectionWidget::NoThanksClicked() { GotoHomeScreen(); }

void GiftSelectionWidget::GotoHomeScreen() {
    // One way out per scene load, whatever else is tapped while the curtain comes down.
    if (leaving_) return;
    leaving_ = true;
    SaveData* save = SaveDataManager::Live();
    FAIL_IF_UNWIRED(save);
    if (!save->gifts_to_grant.empty()) {
        // Read from the save again and copied, because the erase below would invalidate a
        // reference into the list.
        const GiftGroup head = save->gifts_to_grant.front();
        if (reward_was_granted) {
            const GiftID chosen = special_was_chosen ? head.special : head.normal;
            save->gifts_to_indicate.push_back(chosen);
            if (LifeAlbum* album = LifeAlbum::Live()) album->NoteGiftChosen(head, chosen);
        }
        // Runs with or without a reward, so a declined group is not offered a second time.
        save->gifts_to_grant.erase(save->gifts_to_grant.begin());
    }
    // Saved before the curtain moves: if the game stops during the transition, the group is
    // already gone and the chosen gift already recorded.
    SaveDataManager::saveDataManager->saveGame();
    Ref<GiftSelectionWidget> self = this;
    LoadingScreenWidget* curtain = loadingScreenWidget.get();
    if (!curtain) {
        ActuallyGotoHomeScreen(true);
        return;
    }
    // The scene changes only when the curtain reports true. Without a curtain the change happens
    // at once, so a missing one cannot strand the player here.
    curtain->OpenLoadingScreen([self](bool activated) {
        if (!activated) return;
        if (GiftSelectionWidget* w = self.get()) w->ActuallyGotoHomeScreen(activated);
    });
}

// The handled group is already erased, so whatever is left in the queue belongs to the next round.
void GiftSelectionWidget::ActuallyGotoHomeScreen(bool activated) {
    SaveData* save = SaveDataManager::Live();
    if (save && !save->gifts_to_grant.empty()) {
        ReloadGiftSelection(activated);
        return;
    }
    Engine::Current().LoadScene(GlobalVariables::home_scene);
}

void GiftSelectionWidget::ReloadGiftSelection(bool) {
    Engine::Current().LoadScene(GlobalVariables::gift_selection_scene);
}

// Lists each Ref field of the class; a new one has to be added here or the visitor will not see
// it.
void GiftSelectionWidget::ForEachRef(RefVisitor& refs) {
    refs(choice_1, choice_2, collect_single_button, no_thanks_button, choice_1_content_holder, choice_2_content_holder,
         SINGLE_choice_content_holder, normal_gift_placeable_object, special_gift_placeable_object,
         SINGLE_special_gift_placeable_object, debug_text, loadingScreenWidget, multiple_options_panel,
         single_option_panel, multiple_options_world, single_option_world, normal_name_text, special_name_text,
         single_name_text);
}

}  // namespace sprout
