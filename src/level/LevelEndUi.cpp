#include "level/LevelEndUi.h"

#include <string>

#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/ContinueGameWidget.h"
#include "level/LevelCompleteManager.h"
#include "level/complete/RateUsWidget.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextGroup.h"
#include "presentation/characters/ChildPortrait.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/effects/ConfettiBurst.h"
#include "presentation/global/GiftManager.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/meters/BossLifeBar.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {
namespace {

constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kShadow{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 0.2f};
constexpr glm::vec4 kSun{0xf4 / 255.f, 0xc5 / 255.f, 0x42 / 255.f, 1.f};
constexpr glm::vec4 kCoral{0xe8 / 255.f, 0x6a / 255.f, 0x6a / 255.f, 1.f};
constexpr glm::vec4 kMint{0x7c / 255.f, 0xc6 / 255.f, 0xa8 / 255.f, 1.f};
constexpr int kPromptCanvasOrder = 600;  // the rating prompt opens while the curtain covers the level

std::string T(const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); }

// The child's age while the level plays (the birthday raises it only when the level ends).
int ChildAge() {
    const SaveData* save = SaveDataManager::Live();
    return save ? save->current_level_index : 0;
}

using UiKitFactory::AddImage;
using UiKitFactory::RectOf;
using UiKitFactory::UiObject;

// A button with a video icon on its left: its caption takes the rest of the face (the icon's
// 100 canvas units from the left edge), so the two never meet at any text size.
void KeepCaptionRightOfIcon(GenericButton* button) {
    if (Label* caption = button->button_text.get()) RectOf(caption->gameObject())->SetOffsets(100.f, 0.f, 0.f, 0.f);
}

ContinueGameWidget* BuildContinueOffer(Object* canvas) {
    Object* root = Object::Create("ContinueOffer", canvas);
    RectOf(root)->Stretch();
    auto* offer = root->AddComponent<ContinueGameWidget>();

    UiKitFactory::WindowSpec spec;
    spec.name = "Window";
    spec.title = T("continue_title", "Keep going?");
    spec.body = T("continue_body", "Try this question again with the meters as they were.");
    spec.panel_size = {940.f, 1250.f};
    spec.with_close_button = false;
    GenericWindowWidget* window = UiKitFactory::MakeWindow(root, spec);
    offer->my_generic_window_widget = window;
    Object* panel = UiKitFactory::WindowPanel(window);
    if (!panel) return offer;
    panel->AddComponent<TextGroup>();  // both ways to continue at one size
    if (Label* body = window->body_text.get()) RectOf(body->gameObject())->SetOffsets(60.f, 860.f, 60.f, 190.f);

    // The child waits beside the countdown, sad that the level went wrong.
    ChildPortrait::Build(panel, "Child", {0.5f, 1.f}, {-330.f, -600.f}, 180.f, ChildAge(), "sad");
    // A round clock: an outlined disc whose sun ring empties as the seconds run, around a white
    // face with the seconds on it.
    constexpr float kClock = 300.f, kFace = 210.f;
    Object* ring = UiObject("Countdown", panel, {0.5f, 1.f}, {0.f, -560.f}, {kClock, kClock});
    Image* back = UiStyle::Apply(AddImage(ring, "", UiStyle::kTrackBack, true), UiStyle::kBadge);
    back->shape.corner_radius = kClock * 0.5f;
    Object* fill = Object::Create("Fill", ring);
    RectOf(fill)->SetOffsets(10.f, 10.f, 10.f, 10.f);
    Image* fill_image = AddImage(fill, "ui/disc.svg", kSun, true);
    fill_image->fill_method = FillMethod::Radial360;
    offer->circle_fill = fill_image;
    Object* face = UiObject("Face", ring, {0.5f, 0.5f}, {0.f, 0.f}, {kFace, kFace});
    Image* face_image = UiStyle::Apply(AddImage(face, "", UiStyle::kPanelWhite, true), UiStyle::kBadge);
    face_image->shape.corner_radius = kFace * 0.5f;
    face_image->shape.shadow_color.a = 0.f;
    Label* seconds = UiKitFactory::MakeLabel(face, "Seconds", "5", 120.f, kPlum);
    seconds->bold = true;
    seconds->padding = face_image->shape.text_padding;
    offer->time_display_text = seconds;

    Ref<ContinueGameWidget> self = offer;
    UiKitFactory::ButtonSpec coins;
    coins.name = "CoinsButton";
    coins.caption = "<sprite=0> 200";
    coins.anchor = {0.5f, 0.f};
    coins.position = {-215.f, 360.f};
    coins.size = {400.f, 150.f};
    coins.action = [self] {
        if (ContinueGameWidget* w = self.get()) w->UseCoinsClicked();
    };
    offer->use_coins_to_continue_button = UiKitFactory::MakeButton(panel, coins);

    UiKitFactory::ButtonSpec video = coins;
    video.name = "VideoButton";
    video.caption = T("continue_video", "Free");
    video.style = UiKitFactory::kPremiumButtonStyle;
    video.position = {215.f, 360.f};
    video.action = [self] {
        if (ContinueGameWidget* w = self.get()) w->WatchVideoClicked();
    };
    GenericButton* video_button = UiKitFactory::MakeButton(panel, video);
    Object* icon = UiObject("VideoIcon", video_button->gameObject(), {0.f, 0.5f}, {60.f, 0.f}, {80.f, 80.f});
    AddImage(icon, "ui/video.svg", glm::vec4(1.f), true);
    KeepCaptionRightOfIcon(video_button);
    offer->watch_video_to_continue_button = video_button;

    UiKitFactory::ButtonSpec no;
    no.name = "NoThanksButton";
    no.caption = T("continue_no_thanks", "No thanks");
    no.style = UiKitFactory::kSecondaryButtonStyle;
    no.anchor = {0.5f, 0.f};
    no.position = {0.f, 150.f};
    no.size = {420.f, 130.f};
    no.action = [self] {
        if (ContinueGameWidget* w = self.get()) w->NoThanksClicked();
    };
    GenericButton* no_button = UiKitFactory::MakeButton(panel, no);
    no_button->gameObject()->SetActive(false);
    offer->no_thanks_button = no_button->gameObject();
    return offer;
}

LevelCompleteManager* BuildLevelComplete(Object* canvas) {
    UiKitFactory::WindowSpec spec;
    spec.name = "LevelComplete";
    spec.title = T("level_complete_title", "Happy birthday!");
    spec.body = T("level_complete_body", "Your child is one year older.");
    spec.panel_size = {960.f, 1400.f};
    spec.with_close_button = false;
    spec.disable_on_close = false;
    GenericWindowWidget* window = UiKitFactory::MakeWindow(canvas, spec);
    if (!window) return nullptr;
    Object* root = window->gameObject();
    auto* complete = root->AddComponent<LevelCompleteManager>();
    Ref<LevelCompleteManager> self = complete;
    if (Animator* a = window->window_animator.get()) {
        a->SetEnabled(false);  // enabled when the birthday starts
        complete->window_animator = a;
    }
    Object* panel = UiKitFactory::WindowPanel(window);
    panel->AddComponent<TextGroup>();  // the window's buttons at one size
    // A little below the centre, so the title clears the coin panel the coins fly to.
    RectOf(panel)->anchored_position.y = -70.f;
    if (Label* body = window->body_text.get()) RectOf(body->gameObject())->SetOffsets(60.f, 1080.f, 60.f, 190.f);

    Label* age = UiKitFactory::MakeLabel(panel, "Age", "0", 220.f, kPlum);
    age->bold = true;
    RectOf(age->gameObject())->Place({0.5f, 1.f}, {0.f, -480.f}, {400.f, 260.f});
    complete->age_text = age;
    // The birthday child beside its age, and its cake on the other side.
    ChildPortrait::Build(panel, "Child", {0.5f, 1.f}, {-380.f, -540.f}, 180.f, ChildAge(), "happy");
    AddImage(UiObject("Cake", panel, {0.5f, 1.f}, {390.f, -560.f}, {180.f, 180.f}), "props/cake.svg", glm::vec4(1.f));

    // The birthday bar: a sun fill that grows to full before the age goes up.
    Object* bar_object = UiObject("AgeBar", panel, {0.5f, 1.f}, {0.f, -650.f}, {600.f, 50.f});
    UiStyle::Apply(AddImage(bar_object, "", kShadow, true), UiStyle::kTrack, UiStyle::kTrackBack);
    Object* bar_fill = Object::Create("Fill", bar_object);
    RectOf(bar_fill)->Stretch();
    Image* bar_image = UiStyle::Apply(AddImage(bar_fill, "", kSun, true), UiStyle::kFill);
    auto* bar = bar_object->AddComponent<BossLifeBar>();
    bar->life_bar_fill_rect = RectOf(bar_fill);
    bar->life_bar_fill_image = bar_image;
    bar->right_pos_max = 600.f;
    bar->full_life_color = bar->mid_life_color = bar->no_life_color = kSun;
    // Empty when the window opens, filling while it does. (A glide to zero would end in the
    // meters' alarm state, which shows a full bar.)
    bar->current_life = 0.f;
    RectOf(bar_fill)->SetOffsets(0.f, 0.f, bar->right_pos_max, 0.f);
    complete->age_progress_bar = bar;

    Object* confetti = UiObject("Confetti", panel, {0.5f, 1.f}, {0.f, -480.f}, {900.f, 400.f});
    confetti->AddComponent<LayoutMark>()->role = LayoutMark::Role::Decoration;
    const glm::vec2 bits[] = {{-380, 120}, {-250, -60}, {-140, 150}, {150, 140}, {260, -70}, {390, 110}, {0, 190}};
    const glm::vec4 colours[] = {kSun, kCoral, kMint};
    for (int i = 0; i < 7; ++i) {
        Object* bit = UiObject(("Bit" + std::to_string(i)).c_str(), confetti, {0.5f, 0.5f}, bits[i], {70.f, 70.f});
        AddImage(bit, i % 2 ? "ui/star.svg" : "ui/sparkle.svg", colours[i % 3], true);
    }
    // It bursts from the age and falls; it never climbs onto the title and the words above it.
    confetti->AddComponent<ConfettiBurst>()->ceiling = 110.f;
    confetti->SetActive(false);
    complete->confetti_explosion = confetti;
    Object* rain = UiObject("ConfettiRain", panel, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 1300.f});
    rain->AddComponent<LayoutMark>()->role = LayoutMark::Role::Decoration;
    rain->SetActive(false);
    complete->confetti_rain = rain;

    Object* reward = UiObject("Reward", panel, {0.5f, 1.f}, {0.f, -790.f}, {600.f, 130.f});
    Label* reward_text = UiKitFactory::MakeLabel(reward, "Text", "", 84.f, kPlum);
    reward_text->bold = true;
    complete->normal_reward_text = reward_text;
    reward->SetActive(false);
    complete->normal_reward_panel = reward;

    UiKitFactory::ButtonSpec claim;
    claim.name = "ClaimButton";
    claim.style = UiKitFactory::kPremiumButtonStyle;
    claim.anchor = {0.5f, 0.f};
    claim.position = {-60.f, 390.f};
    claim.size = {480.f, 150.f};
    claim.action = [self] {
        if (LevelCompleteManager* m = self.get()) m->MultiplyRewardClicked();
    };
    GenericButton* claim_button = UiKitFactory::MakeButton(panel, claim);
    KeepCaptionRightOfIcon(claim_button);
    Object* video_icon = UiObject("VideoIcon", claim_button->gameObject(), {0.f, 0.5f}, {60.f, 0.f}, {80.f, 80.f});
    AddImage(video_icon, "ui/video.svg", glm::vec4(1.f), true);
    claim_button->gameObject()->SetActive(false);  // shown only when a video can play
    complete->claim_multipler_button = claim_button;
    Label* multiplier = UiKitFactory::MakeLabel(claim_button->gameObject(), "Multiplier", "", 64.f, kCoral);
    multiplier->bold = true;
    RectOf(multiplier->gameObject())->Place({1.f, 0.5f}, {90.f, 0.f}, {160.f, 120.f});
    complete->value_multipler_indication_text = multiplier;

    UiKitFactory::ButtonSpec next;
    next.name = "NextButton";
    next.caption = T("level_complete_next", "Next");
    next.anchor = {0.5f, 0.f};
    next.position = {215.f, 170.f};
    next.size = {380.f, 150.f};  // a clear gap between Replay and Next
    next.action = [self] {
        if (LevelCompleteManager* m = self.get()) m->NextLevelPressed();
    };
    GenericButton* next_button = UiKitFactory::MakeButton(panel, next);
    next_button->gameObject()->SetActive(false);
    complete->next_level_button = next_button;
    UiKitFactory::ButtonSpec replay = next;
    replay.name = "ReplayButton";
    replay.caption = T("level_complete_replay", "Replay");
    replay.style = UiKitFactory::kQuietButtonStyle;
    replay.position = {-215.f, 170.f};
    replay.action = [self] {
        if (LevelCompleteManager* m = self.get()) m->ReplayLevelClicked();
    };
    GenericButton* replay_button = UiKitFactory::MakeButton(panel, replay);
    replay_button->gameObject()->SetActive(false);
    complete->replay_level_button = replay_button;
    return complete;
}

}  // namespace

LevelEndUi LevelEndUi::Build(Object* canvas, AssetsManager& assets) {
    LevelEndUi out;
    GiftManager::Ensure();  // the birthday gift of the age
    out.continue_offer = BuildContinueOffer(canvas);
    assets.continue_game_widget = out.continue_offer;
    out.complete = BuildLevelComplete(canvas);
    if (!out.complete) Log::Error("level scene: the level-complete window could not be built");
    // The counter stays readable over both windows: the coins fly to it.
    if (Object* coins = assets.coin_count_panel.get()) coins->SetAsLastSibling();
    CoinParticleSystem* flight = CoinParticleSystem::Create(canvas, assets.coin_count_panel.get());
    assets.coin_prticle_system = flight;
    Object* prompt_canvas = UiKitFactory::MakeCanvas("RateUsCanvas", kPromptCanvasOrder);
    assets.rateUsWidget = RateUsWidget::Create(prompt_canvas);
    return out;
}

}  // namespace sprout
