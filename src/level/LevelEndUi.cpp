#include "level/LevelEndUi.h"

#include <string>

#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/ContinueGameWidget.h"
#include "level/LevelCompleteManager.h"
#include "level/LevelLayout.h"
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

// Colours are written as hex bytes over 255, so 0x4a becomes 74 / 255, about 0.29. kShadow is the
// same plum at 0.2 alpha, which keeps tracks and text in one hue; change the two together.
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kShadow{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 0.2f};
constexpr glm::vec4 kSun{0xf4 / 255.f, 0xc5 / 255.f, 0x42 / 255.f, 1.f};
constexpr glm::vec4 kCoral{0xe8 / 255.f, 0x6a / 255.f, 0x6a / 255.f, 1.f};
constexpr glm::vec4 kMint{0x7c / 255.f, 0xc6 / 255.f, 0xa8 / 255.f, 1.f};
constexpr int kPromptCanvasOrder = 600;  // the rating prompt opens while the curtain covers the level

// Runs while a window is being built, so a caption gets the text of that moment; the builders do
// not ask for it again.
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

using Layout = LevelLayout;

void PlacePortrait(Object* panel, const Layout::Portrait& at, const char* face) {
    ChildPortrait::Build(panel, "Child", at.anchor, at.position, at.width, ChildAge(), face);
}

// A button on the video icon's right.
GenericButton* VideoButton(Object* panel, const UiKitFactory::ButtonSpec& spec, const Layout::Rect& icon) {
    GenericButton* button = UiKitFactory::MakeButton(panel, spec);
    AddImage(icon.Make("VideoIcon", button->gameObject()), "ui/video.svg", glm::vec4(1.f), true);
    KeepCaptionRightOfIcon(button);
    return button;
}

// A round clock: an outlined disc whose sun ring empties as the seconds run, around a white
// face with the seconds on it.
void BuildCountdown(ContinueGameWidget& offer, Object* panel, const Layout::ContinueOffer& layout) {
    Object* ring = layout.countdown.Make("Countdown", panel);
    Image* back = UiStyle::Apply(AddImage(ring, "", UiStyle::kTrackBack, true), UiStyle::kBadge);
    back->shape.corner_radius = layout.countdown.size.x * 0.5f;
    Object* fill = Object::Create("Fill", ring);
    RectOf(fill)->Stretch();  // the ring's size, less its outline
    RectOf(fill)->SetOffsets(10.f, 10.f, 10.f, 10.f);
    Image* fill_image = AddImage(fill, "ui/disc.svg", kSun, true);
    fill_image->fill_method = FillMethod::Radial360;
    offer.circle_fill = fill_image;
    Object* face = layout.countdown_face.Make("Face", ring);
    Image* face_image = UiStyle::Apply(AddImage(face, "", UiStyle::kPanelWhite, true), UiStyle::kBadge);
    face_image->shape.corner_radius = layout.countdown_face.size.x * 0.5f;
    face_image->shape.shadow_color.a = 0.f;
    Label* seconds = UiKitFactory::MakeLabel(face, "Seconds", "5", 120.f, kPlum);
    seconds->bold = true;
    seconds->padding = face_image->shape.text_padding;
    offer.time_display_text = seconds;
}

// For coins, for a video, or (once the time is up) no thanks.
void BuildContinueButtons(ContinueGameWidget& offer, Object* panel, const Layout::ContinueOffer& layout) {
    Ref<ContinueGameWidget> self = &offer;
    UiKitFactory::ButtonSpec coins;
    coins.name = "CoinsButton";
    coins.caption = "<sprite=0> 200";
    layout.coins_button.ApplyTo(coins);
    coins.action = [self] {
        if (ContinueGameWidget* w = self.get()) w->UseCoinsClicked();
    };
    offer.use_coins_to_continue_button = UiKitFactory::MakeButton(panel, coins);

    UiKitFactory::ButtonSpec video;
    video.name = "VideoButton";
    video.caption = T("continue_video", "Free");
    video.style = UiKitFactory::kPremiumButtonStyle;
    layout.video_button.ApplyTo(video);
    video.action = [self] {
        if (ContinueGameWidget* w = self.get()) w->WatchVideoClicked();
    };
    offer.watch_video_to_continue_button = VideoButton(panel, video, layout.video_icon);

    UiKitFactory::ButtonSpec no;
    no.name = "NoThanksButton";
    no.caption = T("continue_no_thanks", "No thanks");
    no.style = UiKitFactory::kSecondaryButtonStyle;
    layout.no_thanks_button.ApplyTo(no);
    no.action = [self] {
        if (ContinueGameWidget* w = self.get()) w->NoThanksClicked();
    };
    GenericButton* no_button = UiKitFactory::MakeButton(panel, no);
    no_button->gameObject()->SetActive(false);
    offer.no_thanks_button = no_button->gameObject();
}

ContinueGameWidget* BuildContinueOffer(Object* canvas, const Layout::ContinueOffer& layout) {
    Object* root = Object::Create("ContinueOffer", canvas);
    RectOf(root)->Stretch();
    auto* offer = root->AddComponent<ContinueGameWidget>();

    UiKitFactory::WindowSpec spec;
    spec.name = "Window";
    spec.title = T("continue_title", "Keep going?");
    spec.body = T("continue_body", "Try this question again with the meters as they were.");
    spec.panel_size = layout.panel_size;
    spec.with_close_button = false;
    GenericWindowWidget* window = UiKitFactory::MakeWindow(root, spec);
    offer->my_generic_window_widget = window;
    Object* panel = UiKitFactory::WindowPanel(window);
    if (!panel) return offer;
    panel->AddComponent<TextGroup>();  // both ways to continue at one size
    if (Label* body = window->body_text.get()) RectOf(body->gameObject())->SetOffsets(60.f, 860.f, 60.f, 190.f);

    // The child waits beside the countdown, sad that the level went wrong.
    PlacePortrait(panel, layout.child, "sad");
    BuildCountdown(*offer, panel, layout);
    BuildContinueButtons(*offer, panel, layout);
    return offer;
}

// The age with the child and its cake beside it, and the birthday bar: a sun fill that grows to
// full before the age goes up.
void BuildAgeAndBar(LevelCompleteManager& complete, Object* panel, const Layout::Birthday& layout) {
    Label* age = UiKitFactory::MakeLabel(panel, "Age", "0", 220.f, kPlum);
    age->bold = true;
    layout.age.ApplyTo(*RectOf(age->gameObject()));
    complete.age_text = age;
    PlacePortrait(panel, layout.child, "happy");
    AddImage(layout.cake.Make("Cake", panel), "props/cake.svg", glm::vec4(1.f));

    Object* bar_object = layout.age_bar.Make("AgeBar", panel);
    UiStyle::Apply(AddImage(bar_object, "", kShadow, true), UiStyle::kTrack, UiStyle::kTrackBack);
    Object* bar_fill = Object::Create("Fill", bar_object);
    RectOf(bar_fill)->Stretch();
    Image* bar_image = UiStyle::Apply(AddImage(bar_fill, "", kSun, true), UiStyle::kFill);
    auto* bar = bar_object->AddComponent<BossLifeBar>();
    bar->life_bar_fill_rect = RectOf(bar_fill);
    bar->life_bar_fill_image = bar_image;
    bar->right_pos_max = layout.age_bar.size.x;
    bar->full_life_color = bar->mid_life_color = bar->no_life_color = kSun;
    // Empty when the window opens, filling while it does. (A glide to zero would end in the
    // meters' alarm state, which shows a full bar.)
    bar->current_life = 0.f;
    RectOf(bar_fill)->SetOffsets(0.f, 0.f, bar->right_pos_max, 0.f);
    complete.age_progress_bar = bar;
}

void BuildConfetti(LevelCompleteManager& complete, Object* panel, const Layout::Birthday& layout) {
    Object* confetti = layout.confetti.Make("Confetti", panel);
    confetti->AddComponent<LayoutMark>()->role = LayoutMark::Role::Decoration;
    const glm::vec4 colours[] = {kSun, kCoral, kMint};
    for (size_t i = 0; i < layout.confetti_bits.size(); ++i) {
        Object* bit = UiObject("Bit" + std::to_string(i), confetti, {0.5f, 0.5f}, layout.confetti_bits[i],
                               layout.confetti_bit_size);
        AddImage(bit, i % 2 ? "ui/star.svg" : "ui/sparkle.svg", colours[i % 3], true);
    }
    // It bursts from the age and falls; it never climbs onto the title and the words above it.
    confetti->AddComponent<ConfettiBurst>()->ceiling = 110.f;
    confetti->SetActive(false);
    complete.confetti_explosion = confetti;
    Object* rain = layout.confetti_rain.Make("ConfettiRain", panel);
    rain->AddComponent<LayoutMark>()->role = LayoutMark::Role::Decoration;
    rain->SetActive(false);
    complete.confetti_rain = rain;
}

// The reward, the video that multiplies it, and the ways on.
void BuildRewardAndButtons(LevelCompleteManager& complete, Object* panel, const Layout::Birthday& layout) {
    Ref<LevelCompleteManager> self = &complete;
    Object* reward = layout.reward.Make("Reward", panel);
    Label* reward_text = UiKitFactory::MakeLabel(reward, "Text", "", 84.f, kPlum);
    reward_text->bold = true;
    complete.normal_reward_text = reward_text;
    reward->SetActive(false);
    complete.normal_reward_panel = reward;

    UiKitFactory::ButtonSpec claim;
    claim.name = "ClaimButton";
    claim.style = UiKitFactory::kPremiumButtonStyle;
    layout.claim_button.ApplyTo(claim);
    claim.action = [self] {
        if (LevelCompleteManager* m = self.get()) m->MultiplyRewardClicked();
    };
    GenericButton* claim_button = VideoButton(panel, claim, layout.claim_video_icon);
    claim_button->gameObject()->SetActive(false);  // shown only when a video can play
    complete.claim_multipler_button = claim_button;
    Label* multiplier = UiKitFactory::MakeLabel(claim_button->gameObject(), "Multiplier", "", 64.f, kCoral);
    multiplier->bold = true;
    layout.multiplier.ApplyTo(*RectOf(multiplier->gameObject()));
    complete.value_multipler_indication_text = multiplier;

    UiKitFactory::ButtonSpec next;
    next.name = "NextButton";
    next.caption = T("level_complete_next", "Next");
    layout.next_button.ApplyTo(next);  // a clear gap between Replay and Next
    next.action = [self] {
        if (LevelCompleteManager* m = self.get()) m->NextLevelPressed();
    };
    GenericButton* next_button = UiKitFactory::MakeButton(panel, next);
    next_button->gameObject()->SetActive(false);
    complete.next_level_button = next_button;
    UiKitFactory::ButtonSpec replay = next;
    replay.name = "ReplayButton";
    replay.caption = T("level_complete_replay", "Replay");
    replay.style = UiKitFactory::kQuietButtonStyle;
    layout.replay_button.ApplyTo(replay);
    replay.action = [self] {
        if (LevelCompleteManager* m = self.get()) m->ReplayLevelClicked();
    };
    GenericButton* replay_button = UiKitFactory::MakeButton(panel, replay);
    replay_button->gameObject()->SetActive(false);
    complete.replay_level_button = replay_button;
}

LevelCompleteManager* BuildLevelComplete(Object* canvas, const Layout::Birthday& layout) {
    UiKitFactory::WindowSpec spec;
    spec.name = "LevelComplete";
    spec.title = T("level_complete_title", "Happy birthday!");
    spec.body = T("level_complete_body", "Your child is one year older.");
    spec.panel_size = layout.panel_size;
    spec.with_close_button = false;
    spec.disable_on_close = false;
    GenericWindowWidget* window = UiKitFactory::MakeWindow(canvas, spec);
    if (!window) return nullptr;
    auto* complete = window->gameObject()->AddComponent<LevelCompleteManager>();
    if (Animator* a = window->window_animator.get()) {
        a->SetEnabled(false);  // enabled when the birthday starts
        complete->window_animator = a;
    }
    Object* panel = UiKitFactory::WindowPanel(window);
    panel->AddComponent<TextGroup>();  // the window's buttons at one size
    // A little below the centre, so the title clears the coin panel the coins fly to.
    RectOf(panel)->anchored_position.y = layout.panel_y;
    if (Label* body = window->body_text.get()) RectOf(body->gameObject())->SetOffsets(60.f, 1080.f, 60.f, 190.f);
    BuildAgeAndBar(*complete, panel, layout);
    BuildConfetti(*complete, panel, layout);
    BuildRewardAndButtons(*complete, panel, layout);
    return complete;
}

}  // namespace

LevelEndUi LevelEndUi::Build(Object* canvas, AssetsManager& assets, const LevelLayout& layout) {
    LevelEndUi out;
    GiftManager::Ensure();  // the birthday gift of the age
    out.continue_offer = BuildContinueOffer(canvas, layout.continue_offer);
    assets.continue_game_widget = out.continue_offer;
    out.complete = BuildLevelComplete(canvas, layout.birthday);
    if (!out.complete) Log::Error("level scene: the level-complete window could not be built");
    // The counter stays readable over both windows: the coins fly to it.
    if (Object* coins = assets.coin_count_panel.get()) coins->SetAsLastSibling();
    CoinParticleSystem* flight = CoinParticleSystem::Create(canvas, assets.coin_count_panel.get());
    assets.coin_prticle_system = flight;
    Object* prompt_canvas = UiKitFactory::MakeCanvas("RateUsCanvas", kPromptCanvasOrder);
    assets.rateUsWidget = RateUsWidget::Create(prompt_canvas, layout.rate_us);
    return out;
}

}  // namespace sprout
