#include "home/gifts/GiftSelectionScene.h"

#include <string>

#include "foundation/GlobalVariables.h"
#include "home/gifts/GiftPlaceableObject.h"
#include "home/gifts/GiftSelectionWidget.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/VirtualCamera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextGroup.h"
#include "presentation/effects/ObjectRevealWidget.h"
#include "presentation/global/GiftManager.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {
namespace {

constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kPanel{1.f, 1.f, 1.f, 0.95f};
constexpr int kCanvasOrder = 0;
// Far above the main canvas's order of 0, so the curtain covers the buttons while a scene change
// runs.
constexpr int kCurtainCanvasOrder = 500;
constexpr float kOrtho = 5.69f;  // the 1080 x 1920 backdrop fills the view
// The orthographic size is half the view's height, so 960 canvas units match 5.69 world units,
// about 168.7 per unit. Change kOrtho and the buttons still line up with the gifts, because
// UnderWorld uses this ratio.
constexpr float kCanvasPerWorld = 1920.f * 0.5f / kOrtho;

std::string T(const char* key, const char* text) { return GlobalSystemsManager::Translate(key, text); }

using UiKitFactory::Dormant;
using UiKitFactory::RectOf;

// A wobbling holder with one gift place in it, at a world point.
GiftPlaceableObject* MakePlace(Object* parent, const std::string& name, glm::vec2 at, float scale,
                               Ref<Object>& holder) {
    // The holder is separate from the place inside it because two things move: the widget's Update
    // turns the holder, while the reveal scales the "Scale" object further down. Neither
    // overwrites the other's transform.
    Object* h = Object::Create(name, parent);
    h->transform.local_position = {at, 0.f};
    h->transform.local_scale = glm::vec3(scale);
    holder = h;
    // Kept dormant until the reveal and the placement point are assigned, so the components do not
    // become active half wired.
    Object* o = Dormant("Place", h);
    auto* place = o->AddComponent<GiftPlaceableObject>();
    Object* grow = Object::Create("Scale", o);
    Object* placement = Object::Create("Placement", grow);
    auto* reveal = o->AddComponent<ObjectRevealWidget>();
    reveal->thing_to_scale = grow;
    reveal->start_scale = glm::vec3(0.f);
    // The reveal ends at 1 because the final size comes from the holder: a holder scaled by 2
    // shows its gift at twice the model's size, one scaled by 3 at three times.
    reveal->end_scale = glm::vec3(1.f);
    reveal->duration = 0.4f;
    place->my_object_reveal_widget = reveal;
    place->placement_transform = placement;
    o->SetActive(true);  // empty until its model arrives
    return place;
}

Label* NameLabel(Object* parent, const char* name, glm::vec2 at) {
    Label* l = UiKitFactory::MakeLabel(parent, name, "", 46.f, kPlum);
    l->bold = true;
    // Narrower than the half screen, so the two names side by side never run into each other,
    // and tall enough for a long name on two lines at the largest text size.
    l->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, at, {460.f, 110.f});
    l->padding = {16.f, 4.f};
    return l;
}

// Canvas point of a world point, for laying buttons out under the gifts.
glm::vec2 UnderWorld(glm::vec2 world, float drop) { return world * kCanvasPerWorld - glm::vec2(0.f, drop); }

// Where the gifts stand, in the world (the canvas lays its buttons out under them).
constexpr glm::vec2 kLeft{-1.4f, -0.6f}, kRight{1.4f, -0.6f}, kMiddle{0.f, -0.9f};

// The world: the backdrop, the camera and the gift places of both layouts, under the canvas.
void BuildGiftWorld(GiftSelectionWidget& widget) {
    Object* world = Object::Create("World");
    Object* backdrop = Object::Create("Backdrop", world);
    UiKitFactory::AddSprite(backdrop, "backgrounds/gift_selection.svg", {6.4f, 11.4f}, {0.5f, 0.5f}, -100);
    Object* camera = Object::Create("Camera", world);
    camera->transform.local_position = {0.f, 0.f, -10.f};
    camera->AddComponent<VirtualCamera>()->ortho_size = kOrtho;

    Object* multiple_world = Dormant("Multiple", world);
    widget.normal_gift_placeable_object =
        MakePlace(multiple_world, "Choice1", kLeft, 2.f, widget.choice_1_content_holder);
    widget.special_gift_placeable_object =
        MakePlace(multiple_world, "Choice2", kRight, 2.f, widget.choice_2_content_holder);
    Object* single_world = Dormant("Single", world);
    widget.SINGLE_special_gift_placeable_object =
        MakePlace(single_world, "Choice", kMiddle, 3.f, widget.SINGLE_choice_content_holder);
    widget.multiple_options_world = multiple_world;
    widget.single_option_world = single_world;
}

// The title and the subtitle on their panel.
void BuildHeader(Object* canvas) {
    Object* header = UiKitFactory::UiObject("Header", canvas, {0.5f, 1.f}, {0.f, -330.f}, {960.f, 260.f});
    UiStyle::Apply(UiKitFactory::AddImage(header, "", kPanel, true), UiStyle::kPanel, UiStyle::kPanelWhite);
    Label* title = UiKitFactory::MakeLabel(header, "Title", T("gift_title", "Happy birthday!"), 72.f, kPlum);
    title->bold = true;
    RectOf(title->gameObject())->SetOffsets(30.f, 110.f, 30.f, 20.f);
    Label* subtitle =
        UiKitFactory::MakeLabel(header, "Subtitle", T("gift_subtitle", "Pick a present for your child"), 44.f, kPlum);
    RectOf(subtitle->gameObject())->SetOffsets(30.f, 20.f, 30.f, 150.f);
}

// Two gifts: the free one and the one for a video, with their names.
void BuildMultipleOffer(GiftSelectionWidget& widget, Object* canvas) {
    Ref<GiftSelectionWidget> self = &widget;
    Object* multiple = Dormant("Multiple", canvas);
    // Both offers' buttons at one size, and both gifts' names.
    multiple->AddComponent<TextGroup>()->captions_only = false;
    RectOf(multiple)->Stretch();
    UiKitFactory::ButtonSpec c1;
    c1.name = "Choice1Button";
    c1.caption = T("gift_free", "Free gift");
    c1.position = UnderWorld(kLeft, 330.f);
    c1.size = {440.f, 150.f};
    c1.action = [self] {
        if (GiftSelectionWidget* w = self.get()) w->GiftSelected(0);
    };
    widget.choice_1 = UiKitFactory::MakeButton(multiple, c1);
    UiKitFactory::ButtonSpec c2 = c1;
    c2.name = "Choice2Button";
    c2.caption = T("gift_watch_video", "Watch video");
    c2.style = UiKitFactory::kPremiumButtonStyle;
    c2.position = UnderWorld(kRight, 330.f);
    c2.action = [self] {
        if (GiftSelectionWidget* w = self.get()) w->GiftSelected(1);
    };
    widget.choice_2 = UiKitFactory::MakeButton(multiple, c2);
    widget.normal_name_text = NameLabel(multiple, "NormalName", UnderWorld(kLeft, 190.f));
    widget.special_name_text = NameLabel(multiple, "SpecialName", UnderWorld(kRight, 190.f));
    widget.multiple_options_panel = multiple;
}

// One special gift, for a video, or none.
void BuildSingleOffer(GiftSelectionWidget& widget, Object* canvas) {
    Ref<GiftSelectionWidget> self = &widget;
    Object* single = Dormant("Single", canvas);
    RectOf(single)->Stretch();
    UiKitFactory::ButtonSpec collect;
    collect.name = "CollectButton";
    collect.caption = T("gift_watch_video", "Watch video");
    collect.style = UiKitFactory::kPremiumButtonStyle;
    collect.position = UnderWorld(kMiddle, 320.f);
    collect.size = {560.f, 160.f};
    collect.action = [self] {
        if (GiftSelectionWidget* w = self.get()) w->CollectSingleSpecialGiftClicked();
    };
    widget.collect_single_button = UiKitFactory::MakeButton(single, collect);
    UiKitFactory::ButtonSpec no;
    no.name = "NoThanksButton";
    no.caption = T("gift_no_thanks", "No thanks");
    no.style = UiKitFactory::kSecondaryButtonStyle;
    no.position = UnderWorld(kMiddle, 520.f);
    no.size = {420.f, 130.f};
    no.action = [self] {
        if (GiftSelectionWidget* w = self.get()) w->NoThanksClicked();
    };
    widget.no_thanks_button = UiKitFactory::MakeButton(single, no);
    widget.single_name_text = NameLabel(single, "SingleName", UnderWorld(kMiddle, 170.f));
    widget.single_option_panel = single;
}

}  // namespace

void GiftSelectionScene::Register(Engine& engine) {
    // The widget loads the scene by this same name to offer the next queued group, so the two must
    // agree.
    engine.RegisterScene(GlobalVariables::gift_selection_scene, &GiftSelectionScene::Build);
}

bool GiftSelectionScene::Build(Scene&) {
    GiftManager::Ensure();  // the names under the gifts
    Object* systems = Dormant("GiftSystems", nullptr);
    auto* widget = systems->AddComponent<GiftSelectionWidget>();
    using K = AnimationCurve::Key;
    widget->animation_curve =
        AnimationCurve({K{0.f, 0.f}, K{0.5f, 1.f}, K{1.5f, -1.f}, K{2.f, 0.f}}, AnimationCurve::Wrap::Loop);
    BuildGiftWorld(*widget);

    // The canvas: title, the two layouts' buttons and names.
    Object* canvas = UiKitFactory::MakeCanvas("Canvas", kCanvasOrder);
    BuildHeader(canvas);
    BuildMultipleOffer(*widget, canvas);
    BuildSingleOffer(*widget, canvas);
    Label* debug = UiKitFactory::MakeLabel(canvas, "DebugText", "", 28.f, kPlum);
    RectOf(debug->gameObject())->Place({0.f, 0.f}, {200.f, 60.f}, {380.f, 100.f});
    debug->gameObject()->SetActive(false);  // for diagnosis only
    widget->debug_text = debug;

    Object* curtain_canvas = UiKitFactory::MakeCanvas("CurtainCanvas", kCurtainCanvasOrder);
    widget->loadingScreenWidget = UiKitFactory::MakeCurtain(curtain_canvas, "LoadingScreen");

    systems->SetActive(true);
    if (CameraBrain* brain = CameraBrain::Current()) brain->Cut();
    return true;
}

void RegisterGiftScenes(Engine& engine) {
    GiftSelectionScene::Register(engine);
    GiftPlaceableObject::RegisterAssetFactory();
}

}  // namespace sprout
