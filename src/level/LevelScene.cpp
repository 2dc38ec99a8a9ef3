// Builds the level scenes "level_N" from their level files: the sections with their stages,
// cameras, child and mother, the question card, the meters, the level end and the curtain, and
// wires them into the level's registry (AssetsManager). Registered by app/GameRegistry.cpp.
#include "level/LevelScene.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/ChoiceButton.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/CommonEventsTrigger.h"
#include "level/ContinueGameWidget.h"
#include "level/GameManager.h"
#include "level/InternalLevelProgressionWidget.h"
#include "level/LevelAccess.h"
#include "level/LevelBuilderManager.h"
#include "level/LevelCameraBrain.h"
#include "level/LevelCompleteManager.h"
#include "level/LevelEndUi.h"
#include "level/LevelEventRunner.h"
#include "level/LevelInstanceManager.h"
#include "level/LevelLayout.h"
#include "level/LevelMusic.h"
#include "level/PlaceableObjectAffectSaveDataWidget.h"
#include "level/PoliceJailShout.h"
#include "level/WallPaperAffectSaveDataWidget.h"
#include "level/content/ContentLoader.h"
#include "platform/engine/Animator.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/render/LayoutCheck.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextGroup.h"
#include "presentation/characters/CharacterFraming.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"
#include "presentation/characters/WornOutfit.h"
#include "presentation/coins/CoinCounter.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/meters/MetersFactory.h"
#include "presentation/meters/StatusBarsWidget.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"
#include "services/AdsManager.h"

namespace sprout {
namespace {

// Colours are written as hex bytes and divided by 255 to give the 0 to 1 range: 0x4a is 74, so
// plum's red is about 0.29. kShadow is the same plum at a fifth of the opacity.
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kPanel{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kCream{0xff / 255.f, 0xf4 / 255.f, 0xe6 / 255.f, 1.f};
constexpr glm::vec4 kMint{0x7c / 255.f, 0xc6 / 255.f, 0xa8 / 255.f, 1.f};
constexpr glm::vec4 kShadow{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 0.2f};

constexpr int kLevelCanvasOrder = 0;
constexpr int kCurtainCanvasOrder = 500;  // over the level's own UI, under the global canvas
constexpr int kFadeCanvasOrder = -1;      // over the sets, under the meters and the card
constexpr int kBackdropOrder = -100;
constexpr int kPropOrder = -10;
constexpr float kPropSize = LevelScene::kPropSize;
constexpr int kPropFrontOrder = 30;  // over the characters' layers
constexpr glm::vec2 kStageSize{LevelScene::kSectionSpacing,
                               LevelScene::kStageHeight};  // a 1080 x 1920 backdrop, a little over the view
constexpr float kAnswerMinFontScale = 0.45f;
constexpr float kAnswerTextInset = 40.f;  // canvas units each side of an answer's text

// Holds the content in use; injected marks content handed in through UseContent as opposed to
// content read from disk.
struct ContentSlot {
    std::shared_ptr<const LevelContent> content;
    bool injected = false;
};

ContentSlot& Slot() {
    static ContentSlot slot;
    return slot;
}

// The open trigger leads to opening, which runs for 0.25 s and then passes to open by itself;
// close works the same way through 0.2 s of closing. KeptInViewWhileAsking tests for the state
// name open, so renaming that state here would silence the check. One immutable controller is
// built on first use and shared.
std::shared_ptr<const AnimatorController> PanelController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto a = std::make_shared<AnimatorController>();
        a->name = "question_panel";
        a->default_state = "closed";
        a->states = {{"closed", 0.f, false, "", ""},
                     {"opening", 0.25f, false, "", "open"},
                     {"open", 0.f, false, "", ""},
                     {"closing", 0.2f, false, "", "closed"}};
        a->transitions = {{"*", "open", "opening"}, {"*", "close", "closing"}};
        return a;
    }();
    return c;
}

std::shared_ptr<const AnimatorController> LayoutController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto a = std::make_shared<AnimatorController>();
        a->name = "question_layout";
        a->default_state = "normal";
        a->states = {{"normal", 0.f, false, "", ""}, {"larger", 0.f, false, "", ""}};
        a->transitions = {{"*", "normal_layout", "normal"}, {"*", "larger_layout", "larger"}};
        return a;
    }();
    return c;
}

std::shared_ptr<const AnimatorController> PulseController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto a = std::make_shared<AnimatorController>();
        a->name = "premium_pulse";
        a->default_state = "pulse";
        a->states = {{"pulse", 1.2f, true, "", ""}};
        return a;
    }();
    return c;
}

using UiKitFactory::AddImage;
using UiKitFactory::AddSprite;
using UiKitFactory::Dormant;
using UiKitFactory::RectOf;
using UiKitFactory::UiObject;

struct Shared {
    AssetsManager* assets = nullptr;
    GameManager* game = nullptr;
    LevelCompleteManager* complete = nullptr;
    const LevelLayout* layout = nullptr;
};

// ---------------------------------------------------------------- user interface

using Layout = LevelLayout;

// The card sits on the banner area; its height follows its content (ChoicesWidget::LayOutCard).
void BuildCard(ChoicesWidget& widget, Object* root, const Layout::QuestionPanel& layout) {
    Object* panel = Object::Create("Panel", root);
    RectTransform* panel_rt = RectOf(panel);
    layout.panel.ApplyTo(*panel_rt);
    UiStyle::Apply(AddImage(panel, "", kPanel, true), UiStyle::kPanel);

    Label* question = UiKitFactory::MakeLabel(panel, "QuestionText", "", 52.f, kPlum);
    question->bold = true;
    question->padding = {16.f, 4.f};  // with the rect's inset, the panel's own text padding
    RectTransform* question_rt = question->GetComponent<RectTransform>();
    layout.question.ApplyTo(*question_rt);
    question_rt->anchored_position = {0.f, -ChoicesWidget::kCardPadding};

    Object* answers = Object::Create("Answers", panel);
    answers->AddComponent<TextGroup>();  // every answer of a question at one size
    RectTransform* answers_rt = RectOf(answers);
    layout.answers.ApplyTo(*answers_rt);
    answers_rt->anchored_position = {0.f, ChoicesWidget::kCardPadding};

    widget.panel = panel;
    widget.choices_holder = answers;
    widget.question_text = question;
    widget.panel_rect = panel_rt;
    widget.question_rect = question_rt;
    widget.answers_rect = answers_rt;
}

// Answer button `i`: its caption, the shine, the premium marks and the pulse.
void BuildAnswerButton(ChoicesWidget& widget, int i, const Layout::QuestionPanel& layout,
                       const std::shared_ptr<const ButtonUIDefinition>& style) {
    UiKitFactory::ButtonSpec spec;
    spec.name = "Answer" + std::to_string(i);
    spec.size = layout.answer_size;
    spec.font_size = 44.f;
    auto* button = UiKitFactory::MakeButton<ChoiceButton>(widget.choices_holder.get(), spec);
    button->choices_widget = &widget;
    button->choice_index = i;
    Object* o = button->gameObject();
    Object* shine = Object::Create("Shine", o);
    RectOf(shine)->Stretch();
    AddImage(shine, "", glm::vec4(1.f, 1.f, 1.f, 0.18f));
    // The premium marks sit on the top-right corner, outside the text's padded box.
    // Long answers (German at the largest text size, four to a panel) may shrink further
    // than other labels before they wrap past the button.
    if (Label* caption = o->GetComponentInChildren<Label>(true)) {
        caption->padding = {kAnswerTextInset, 8.f};
        button->caption_inset = kAnswerTextInset;
        caption->min_font_size = spec.font_size * kAnswerMinFontScale;
    }
    Object* icon = layout.video_icon.Make("VideoIcon", o);
    AddImage(icon, "ui/video.svg", glm::vec4(1.f));
    Object* sparkle = layout.sparkle.Make("Sparkle", o);
    AddImage(sparkle, "ui/sparkle.svg", glm::vec4(1.f));
    auto* pulse = o->AddComponent<Animator>();
    pulse->controller = PulseController();
    button->animator = pulse;
    button->shine = shine;
    button->top_right_icon = icon;
    button->top_right_sparkle = sparkle;
    button->SetUpMode(ChoiceDataType::normal);
    widget.new_choice_buttons.push_back(button);
    widget.choice_buttons.push_back(button);
    widget.choice_buttons_rects.push_back(o->GetComponent<RectTransform>());
    widget.default_UI_definitions.push_back(style);
    o->SetActive(false);
}

// The target layouts, by number of answers; never shown.
void BuildAnswerLayouts(ChoicesWidget& widget, const Layout::QuestionPanel& layout) {
    Object* layouts = Object::Create("Layouts", widget.choices_holder.get());
    RectOf(layouts)->Stretch();
    layouts->SetActive(false);
    auto targets = [&](std::vector<Ref<RectTransform>>& list, const char* name,
                       const std::vector<Layout::Rect>& rects) {
        for (size_t i = 0; i < rects.size(); ++i) {
            list.push_back(RectOf(rects[i].Make(name + std::to_string(i), layouts)));
        }
    };
    targets(widget.normal_positions, "Four", layout.four);
    targets(widget.three_choices_positions, "Three", layout.three);
    targets(widget.vertical_combined_positions, "Two", layout.two);
    targets(widget.horizontal_combined_positions, "Side", layout.side);
}

void BuildQuestionPanel(Object* canvas, AssetsManager& assets, const Layout::QuestionPanel& layout) {
    Object* root = Object::Create("QuestionPanel", canvas);
    RectOf(root)->Stretch();
    auto* animator = root->AddComponent<Animator>();
    animator->controller = PanelController();
    Object* layout_holder = Object::Create("Layout", root);
    auto* layout_animator = layout_holder->AddComponent<Animator>();
    layout_animator->controller = LayoutController();

    auto* widget = root->AddComponent<ChoicesWidget>();
    BuildCard(*widget, root, layout);
    widget->my_animator = animator;
    widget->layout_animator = layout_animator;
    auto green = ButtonUIDefinition::Load(UiKitFactory::kButtonStyle);
    widget->watch_video_UI_definition = ButtonUIDefinition::Load(UiKitFactory::kPremiumButtonStyle);
    for (int i = 0; i < 4; ++i) BuildAnswerButton(*widget, i, layout, green);
    BuildAnswerLayouts(*widget, layout);

    widget->panel->SetActive(false);  // closed until the first question
    assets.choices_widget = widget;
}

void BuildProgress(Object* canvas, AssetsManager& assets, const Layout::Hud& layout) {
    // Between the home button and the coins, so the view under the meters stays free for the
    // characters.
    Object* root = layout.progress.Make("Progress", canvas);
    UiStyle::Apply(AddImage(root, "", kPanel), UiStyle::kBadge);
    auto* progress = root->AddComponent<InternalLevelProgressionWidget>();
    Label* age = UiKitFactory::MakeLabel(root, "AgeText", "", 44.f, kPlum);
    age->bold = true;
    // Wide enough for the longest age caption ("ALTER 18", "EDAD 18") at the largest text size,
    // kept off the pill's rounded ends by the badge's padding.
    layout.age_text.ApplyTo(*age->GetComponent<RectTransform>());
    age->padding = UiStyle::Shape(UiStyle::kBadge).text_padding;
    // The line's own scale is small; this holder brings it to a readable size on the canvas.
    Object* holder = layout.line_holder.Make("Holder", root);
    holder->transform.local_scale = {1.2f, 1.2f, 1.f};
    Object* line = layout.line.Make("Line", holder);
    progress->progress_line = UiStyle::Apply(AddImage(line, "", kShadow), UiStyle::kTrack, UiStyle::kTrackBack);
    Object* fill = Object::Create("Fill", line);
    RectOf(fill)->Stretch();
    Image* fill_image = UiStyle::Apply(AddImage(fill, "", kMint), UiStyle::kFill);
    fill_image->fill_method = FillMethod::Horizontal;
    fill_image->fill_origin = kFillLeft;
    fill_image->fill_amount = 0.f;
    progress->age_text = age;
    progress->progress_line_rect = RectOf(line);
    progress->actual_progress_line_rect = RectOf(line);
    progress->progress_FILL = fill_image;
    assets.internalLevelProgressionWidget = progress;
}

void BuildCoinPanel(Object* canvas, AssetsManager& assets, const Layout::Hud& layout) {
    Object* coins = layout.coin_panel.Make("CoinPanel", canvas);
    UiStyle::Apply(AddImage(coins, "", kPanel), UiStyle::kBadge);
    AddImage(layout.coin_icon.Make("CoinIcon", coins), "ui/coin.svg", glm::vec4(1.f));
    Label* coin_text = UiKitFactory::MakeLabel(coins, "CoinText", "", 48.f, kPlum);
    coin_text->bold = true;
    coin_text->GetComponent<RectTransform>()->SetOffsets(95.f, 0.f, 0.f, 0.f);
    coin_text->padding = UiStyle::Shape(UiStyle::kBadge).text_padding;
    coins->SetActive(false);
    assets.coin_count_panel = coins;
    assets.coin_count_text = coin_text;
    CoinCounter::Attach(coin_text, RectOf(coins));
}

void BuildHomeButton(Object* canvas, Shared& s) {
    UiKitFactory::ButtonSpec home;
    home.name = "HomeButton";
    home.style = UiKitFactory::kQuietButtonStyle;
    s.layout->hud.home_button.ApplyTo(home);
    Ref<GameManager> game = s.game;
    home.action = [game] {
        if (GameManager* g = game.get()) g->HomeButtonPressed();
    };
    GenericButton* home_button = UiKitFactory::MakeButton(canvas, home);
    home_button->SetUp("", "ui/home.svg", nullptr, home.action, true);
    s.assets->home_button = home_button;
}

void BuildUi(Shared& s) {
    AssetsManager& assets = *s.assets;
    Object* canvas = UiKitFactory::MakeCanvas("Canvas", kLevelCanvasOrder);
    // Reference points the level's effects aim at: the screen's centre and its top-left corner.
    assets.screen_center = RectOf(UiObject("ScreenCenter", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}));
    assets.screen_top_left_corner = RectOf(UiObject("ScreenTopLeft", canvas, {0.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}));
    assets.screen_when_banner_is_active = RectOf(canvas);

    std::string error;
    if (StatusBarsWidget* bars = meters::BuildStatusBars(canvas, &error)) {
        bars->status_source = &s.game->active_character_save_data;
        assets.status_bars_widget = bars;
    } else {
        Log::Errorf("level scene: the meters could not be built: {}", error);
    }
    BuildCoinPanel(canvas, assets, s.layout->hud);
    BuildHomeButton(canvas, s);
    BuildProgress(canvas, assets, s.layout->hud);
    BuildQuestionPanel(canvas, assets, s.layout->question_panel);
    // The stage the question card leaves ends at the HUD row's lowest edge.
    if (ChoicesWidget* widget = assets.choices_widget.get()) {
        const auto bottom = [](const Layout::Rect& r) {
            return r.anchor.y * Canvas::kReferenceHeight + r.position.y -
                   r.size.y * r.pivot.value_or(glm::vec2(0.5f)).y;
        };
        const Layout::Hud& hud = s.layout->hud;
        widget->stage_top = std::min({bottom(hud.home_button), bottom(hud.progress), bottom(hud.coin_panel)});
    }

    UiKitFactory::WindowSpec failed;
    failed.name = "LevelFailedWindow";
    failed.title = GlobalSystemsManager::Translate("level_failed_title", "Oh no!");
    failed.body =
        GlobalSystemsManager::Translate("level_failed_body", "One of the meters has run empty. Your child needs you!");
    failed.panel_size = s.layout->failed_window_size;
    assets.level_failed_window = UiKitFactory::MakeWindow(canvas, failed);

    s.complete = LevelEndUi::Build(canvas, assets, *s.layout).complete;

    // A move to the next set fades through this (the sets do not join, so no pan shows the line
    // between them); the meters and the age stay over it.
    Object* fade_canvas = UiKitFactory::MakeCanvas("FadeCanvas", kFadeCanvasOrder);
    Object* fade = Object::Create("SetFade", fade_canvas);
    RectOf(fade)->Stretch();
    Image* fade_image = AddImage(fade, "", glm::vec4(kPlum.r, kPlum.g, kPlum.b, 0.f));
    fade_image->raycast_target = false;
    fade->AddComponent<LayoutMark>()->role = LayoutMark::Role::Overlay;
    fade->SetActive(false);
    assets.section_fade = fade_image;

    Object* curtain_canvas = UiKitFactory::MakeCanvas("CurtainCanvas", kCurtainCanvasOrder);
    assets.loading_screen = UiKitFactory::MakeCurtain(curtain_canvas, "LoadingScreen");
}

// ---------------------------------------------------------------- sections

VirtualCamera* Camera(const std::vector<Ref<VirtualCamera>>& cams, int index) {
    // An index outside the list, such as -1, gives null, so a section may leave a view out.
    return index >= 0 && index < static_cast<int>(cams.size()) ? cams[index].get() : nullptr;
}

// The section's object and its authored settings.
LevelInstanceManager* MakeSection(const LevelSectionDefinition& def, int index, Object* world, Shared& s) {
    Object* root = Object::Create("Section_" + std::to_string(index), world);
    if (index > 0) root->SetActive(false);  // only the first section is on screen at the start
    root->transform.local_position = {LevelScene::kSectionSpacing * static_cast<float>(index), 0.f, 0.f};
    auto* section = root->AddComponent<LevelInstanceManager>();
    // These fields are filled in after AddComponent, and next_level_section not until BuildLevel
    // links the sections. Both rely on Start running after the build is complete, as it reads the
    // flags and walks the chain.
    section->level_index = def.level_index;
    section->question_ids = def.question_ids;
    section->activate_status_widget = def.activate_status_widget;
    section->activate_home_button = def.activate_home_button;
    section->transition_time_between_level_instances = def.transition_time_between_level_instances;
    // Given to all sections, not just the last, because full meters can end the level in any of
    // them.
    section->my_level_complete_manager = s.complete;
    return section;
}

// Backdrop, its floor under the characters' feet. The sets stand side by side but do not join:
// a move from one section to the next fades through a cover instead of panning across them.
void BuildStage(Object* root, const LevelSectionDefinition& def) {
    Object* stage = Object::Create("Stage", root);
    stage->transform.local_position = {0.f, LevelScene::kStageCentreY, 0.f};
    AddSprite(stage, def.stage, kStageSize, {0.5f, 0.5f}, kBackdropOrder);
    stage->AddComponent<LayoutMark>()->role = LayoutMark::Role::Set;
}

// The section's camera rig; returns the cameras that look at something, aimed once the
// characters and props exist.
std::vector<std::pair<VirtualCamera*, std::string>> BuildCameras(LevelInstanceManager& section, Object* root,
                                                                 const LevelSectionDefinition& def, int index,
                                                                 LevelEventRunner& runner) {
    // The cameras are made as children of the brain's object, so hiding the brain during a
    // hand-over takes the section's cameras away with it. The two brain fields of the section
    // refer to this one component.
    Object* brain_object = Object::Create("Camera", root);
    auto* brain = brain_object->AddComponent<LevelCameraBrain>();
    section.main_camera = brain;
    section.main_cinema_machine_brain = brain;
    std::vector<std::pair<VirtualCamera*, std::string>> look_ats;
    for (size_t c = 0; c < def.cameras.size(); ++c) {
        const CameraDefinition& cd = def.cameras[c];
        // Created inactive so that priority, size and the enabled flag are in place before the
        // camera wakes. An unnamed camera is called after its index, for example Camera2 for the
        // third.
        Object* cam_object = Dormant(cd.name.empty() ? "Camera" + std::to_string(c) : cd.name, brain_object);
        cam_object->transform.local_position = cd.position;
        auto* cam = cam_object->AddComponent<VirtualCamera>();
        cam->priority = cd.priority;
        cam->ortho_size = cd.ortho_size;
        cam->noise_amplitude = cd.noise_amplitude;
        // Only the first section's main view is live at the start; the rest are brought in.
        cam->SetEnabled(index == 0 && static_cast<int>(c) == def.default_virtual_camera);
        cam_object->SetActive(true);
        // Added for each definition without exception, so positions in this list match the
        // authored camera numbers that Camera() looks up below.
        runner.cameras.push_back(cam);
        if (!cd.look_at.empty()) look_ats.emplace_back(cam, cd.look_at);
    }
    section.default_virtual_camera = Camera(runner.cameras, def.default_virtual_camera);
    section.mother_virtual_camera = Camera(runner.cameras, def.mother_virtual_camera);
    section.question_virtual_camera = Camera(runner.cameras, def.question_virtual_camera);
    section.police_virtual_camera = Camera(runner.cameras, def.police_virtual_camera);
    section.police_point_virtual_camera = Camera(runner.cameras, def.police_point_virtual_camera);
    return look_ats;
}

Object* AddPropPicture(Object* props, const std::string& name, const std::string& art, glm::vec3 position, float scale,
                       bool visible, bool in_front = false) {
    Object* o = Object::Create(name, props);
    o->transform.local_position = position;
    AddSprite(o, art, glm::vec2(kPropSize * scale), {0.5f, 0.f}, in_front ? kPropFrontOrder : kPropOrder);
    o->SetActive(visible);
    return o;
}

// The props the staging shows and hides, and the level gifts for the save. The save widgets
// carry no picture of their own: the level keeps the picture (under Props, by the same name)
// when a passed widget moves on to the global services.
void BuildPropsAndGifts(Object* root, const LevelSectionDefinition& def, LevelEventRunner& runner) {
    Object* props = Object::Create("Props", root);
    for (const StagedObject& so : def.objects)
        runner.objects[so.name] =
            AddPropPicture(props, so.name, so.art, so.position, so.scale, so.visible, so.in_front);
    Object* widgets = Object::Create("SaveWidgets", root);
    for (const AffectSaveDataWidgetDefinition& wd : def.affect_save_data_widgets) {
        Object* o = Object::Create(wd.name, widgets);
        AffectSaveDataWidget* w = nullptr;
        if (wd.type == AffectSaveDataWidgetDefinition::Type::PlaceableObject) {
            auto* p = o->AddComponent<PlaceableObjectAffectSaveDataWidget>();
            p->action = wd.placeable_action;
            p->placeable_definition.object_category = wd.object_category;
            p->placeable_definition.object_id = wd.object_id;
            p->placeable_definition.object_id_string = ToString(wd.object_id);
            w = p;
        } else {
            auto* p = o->AddComponent<WallPaperAffectSaveDataWidget>();
            p->action = wd.wallpaper_action;
            p->wallpaper_type = wd.wallpaper_type;
            w = p;
        }
        runner.widgets[wd.name] = w;
        if (!wd.art.empty() && !runner.objects.count(wd.name))
            runner.objects[wd.name] = AddPropPicture(props, wd.name, wd.art, wd.position, wd.scale, wd.visible);
    }
}

// Before the first visit home has given the child the wardrobe's default outfit, the level
// shows it in that outfit all the same, so the child looks as it will at home at this age.
// (Nothing is saved: the home's defaults step does that.)
void DressAsAtHome(CharacterWidget& child) {
    const SaveData* save = SaveDataManager::Live();
    if (!save || save->current_character.outfit != PlaceableObjectID::NONE) return;
    if (const PlaceableObjectID outfit = WornOutfit(save); outfit != PlaceableObjectID::NONE) child.SetClothing(outfit);
}

// The child where the section stands it, and the mother waiting at her off-stage point.
void BuildCharacters(LevelInstanceManager& section, Object* root, const LevelSectionDefinition& def, int index,
                     Gender gender, LevelEventRunner& runner) {
    std::string error;
    CharacterWidget* child = CharacterRigBuilder::CreateChild(gender, def.level_index, root, &error);
    if (child) {
        child->gameObject()->SetName("Child");
        child->gameObject()->transform.local_position = def.main_character.position;
        child->character_state = def.main_character.character_state;
        child->starting_animation_state = def.main_character.starting_animation_state;
        DressAsAtHome(*child);
        if (!def.main_character.look_at_target.empty())
            if (auto it = runner.objects.find(def.main_character.look_at_target); it != runner.objects.end())
                child->look_at_target = it->second.get();
        section.main_character = child;
    } else {
        Log::Errorf("level scene: section {}: no child: {}", index, error);
    }

    Object* off = Object::Create("MotherOffScreen", root);
    off->transform.local_position = def.mother_widget.off_screen_position;
    Object* on = Object::Create("MotherOnScreen", root);
    on->transform.local_position = def.mother_widget.on_screen_position;
    error.clear();
    if (MotherWidget* mother = CharacterRigBuilder::CreateMother(root, &error)) {
        mother->gameObject()->SetName("Mother");
        mother->off_screen_position = off;
        mother->on_screen_position = on;
        mother->gameObject()->transform.local_position = def.mother_widget.off_screen_position;
        section.mother_widget = mother;
    } else {
        Log::Errorf("level scene: section {}: no mother: {}", index, error);
    }
}

void AimCameras(const std::vector<std::pair<VirtualCamera*, std::string>>& look_ats, LevelInstanceManager& section,
                LevelEventRunner& runner) {
    for (auto& [cam, target] : look_ats) {
        // The two character names are tried before the props. If that character is missing the
        // lookup still falls through to a prop of the same name, and an unmatched name leaves the
        // camera unaimed.
        if (target == "main_character" && section.main_character)
            cam->look_at = section.main_character->gameObject();
        else if (target == "mother_widget" && section.mother_widget)
            cam->look_at = section.mother_widget->gameObject();
        else if (auto it = runner.objects.find(target); it != runner.objects.end())
            cam->look_at = it->second.get();
    }
}

// The section's question, each answer's own events bound to the staging.
void BuildQuestion(LevelInstanceManager& section, Object* root, const LevelSectionDefinition& def,
                   LevelEventRunner& runner) {
    Object* question_object = Object::Create("Question", root);
    auto* question = question_object->AddComponent<ChoicesData>();
    question->Assign(def.choices_data);
    for (size_t k = 0; k < def.choices_data.data.size(); ++k) {
        const auto& calls = def.choices_data.data[k].m_MyEvent;
        if (calls.empty()) {
            // An empty entry keeps answer_events in step with the answers: if just the third
            // answer has events, its player must still be at index 2.
            question->answer_events.emplace_back();
            continue;
        }
        Object* events = Dormant("Answer" + std::to_string(k) + "Events", question_object);
        auto* player = events->AddComponent<TimelinePlayer>();
        runner.Bind(*player, calls);
        events->SetActive(true);
        question->answer_events.emplace_back(player);
    }
    section.choices_data = question;
    section.questions.push_back(question);
    runner.question = question;
}

LevelInstanceManager* BuildSection(const LevelSectionDefinition& def, int index, Object* world, Shared& s,
                                   Gender gender) {
    // The order of the steps matters. Cameras, props and gifts fill the runner's lists, the child
    // looks up a prop, cameras are aimed at characters or props, and the staging events are bound
    // last, when the names they use can be found.
    LevelInstanceManager* section = MakeSection(def, index, world, s);
    Object* root = section->gameObject();
    BuildStage(root, def);

    // Staging comes first so the props and widgets can register with it.
    Object* staging = Dormant("Staging", root);
    auto* timeline = staging->AddComponent<TimelinePlayer>();
    auto* trigger = staging->AddComponent<CommonEventsTrigger>();
    auto* runner = staging->AddComponent<LevelEventRunner>();
    runner->section = section;
    runner->trigger = trigger;

    const auto look_ats = BuildCameras(*section, root, def, index, *runner);
    BuildPropsAndGifts(root, def, *runner);
    BuildCharacters(*section, root, def, index, gender, *runner);
    AimCameras(look_ats, *section, *runner);
    BuildQuestion(*section, root, def, *runner);

    Object* shout = Dormant("PoliceShout", root);
    runner->police_shout = shout->AddComponent<PoliceJailShout>();

    // Binding happens while Staging is still inactive, so the timeline has its events before it
    // wakes. Playing it is left to ActivateLevelSection.
    runner->Bind(*timeline, def.activate_level_events);
    staging->SetActive(true);
    section->activate_level_events = timeline;
    section->main_timeline = timeline;
    return section;
}

// Between the questions (the reactions, the camera's moves, the staging) the child of the set
// in view stays wholly on the screen; the card, the meters and the windows may pass over it.
// Under the cover of a move between sets there is nothing to see.
void KeptInViewBetweenQuestions(AssetsManager& assets, LevelInstanceManager& active, std::vector<KeptInView>& out) {
    if (const Image* cover = assets.section_fade.get(); cover && cover->gameObject()->activeInHierarchy()) return;
    LevelInstanceManager* shown = &active;
    // After the cut the next set is in view, before it takes over.
    if (const LevelCameraBrain* brain = active.main_cinema_machine_brain.get();
        brain && !brain->gameObject()->activeInHierarchy() && active.next_level_section)
        shown = active.next_level_section.get();
    if (CharacterWidget* child = shown->main_character.get())
        if (auto box = ChildFaceAndUpperBody(*child))
            out.push_back({"child", OnCanvas(*box, CameraView::Current()), /*may_be_covered=*/true});
}

// While the question card is open the active section's child, and the mother when she is on
// stage, must be in view beside it.
void KeptInViewWhileAsking(std::vector<KeptInView>& out) {
    AssetsManager* assets = LevelAccess::Assets();
    ChoicesWidget* panel = assets ? assets->choices_widget.get() : nullptr;
    LevelInstanceManager* section = LevelAccess::ActiveSection();
    Animator* animator = panel ? panel->my_animator.get() : nullptr;
    if (!section || !animator) return;
    if (animator->CurrentState() != "open") {
        KeptInViewBetweenQuestions(*assets, *section, out);
        return;
    }
    const CameraView view = CameraView::Current();
    if (CharacterWidget* child = section->main_character.get())
        if (auto box = ChildFaceAndUpperBody(*child)) out.push_back({"child", OnCanvas(*box, view)});
    if (MotherWidget* mother = section->mother_widget.get())
        if (auto box = MotherFaceAndUpperBody(*mother)) {
            const Rect r = OnCanvas(*box, view);
            if (MostlyInView(r)) out.push_back({"mother", r});
        }
}

// The change indicators of the last answer, while they show: each must be whole on the screen
// and clear of the meters and the age above it.
void IndicatorsInView(std::vector<KeptInView>& out) {
    AssetsManager* assets = LevelAccess::Assets();
    ChoicesWidget* panel = assets ? assets->choices_widget.get() : nullptr;
    StatusImpactParticlesWidget* group = panel ? panel->impact_particles_widget.get() : nullptr;
    if (!group || !group->gameObject()->activeInHierarchy()) return;
    for (StatusImpactParticle* p : {group->brain, group->heart, group->moral})
        if (p && p->gameObject()->activeInHierarchy() && p->main_color_sprite_renderer &&
            p->main_color_sprite_renderer->color.a > 0.5f)
            out.push_back({p->meter + " change", p->CanvasRect()});
}

}  // namespace

// ---------------------------------------------------------------- content

std::shared_ptr<const LevelContent> LevelScene::Content(std::string* error) {
    // Loads on first use and keeps the result, even one with errors, so later calls report the
    // same problems without reading the directory again. The returned pointer shares ownership, so
    // a caller's content stays valid if UseContent replaces it. On failure the result is null and
    // error, if given, holds the text.
    ContentSlot& slot = Slot();
    if (!slot.content) {
        auto loaded = std::make_shared<LevelContent>(ContentLoader::LoadFromDirectory(Paths::ContentDir()));
        slot.content = std::move(loaded);
    }
    if (!slot.content->ok()) {
        if (error) *error = FormatContentErrors(slot.content->errors);
        return nullptr;
    }
    return slot.content;
}

// Passing null empties the slot, and the next call to Content reads from disk again.
void LevelScene::UseContent(std::shared_ptr<const LevelContent> content) {
    ContentSlot& slot = Slot();
    slot.content = std::move(content);
    slot.injected = static_cast<bool>(slot.content);
}

// Gives the number after level_, or -1 for a name that does not fit. level_12 gives 12; level_ has
// no digits, level_3b has text left over, level_-4 is negative and a number too large for 32 bits
// reports an error, so these give -1.
int32_t LevelScene::LevelIndexOfScene(const std::string& name) {
    constexpr std::string_view prefix = "level_";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int32_t n = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || ptr != last || n < 0) return -1;
    return n;
}

void LevelScene::Register(Engine& engine) {
    engine.RegisterScene("level_{N}", &LevelScene::Build);
    static const bool regions_added = [] {
        LayoutCheck::AddRegionSource(&KeptInViewWhileAsking);
        LayoutCheck::AddRegionSource(&IndicatorsInView);
        return true;
    }();
    (void)regions_added;
    // The ads controller sits below the level and asks for the level number through this.
    AdsManager::level_number_source = [] {
        GameManager* game = LevelAccess::Game();
        return game ? game->GetLevelNumber() : -1;
    };
}

bool LevelScene::Build(Scene& scene) {
    const int32_t level = LevelIndexOfScene(scene.name());
    if (level < 0) {
        Log::Errorf("level scene: \"{}\" is not a level scene name", scene.name());
        return false;
    }
    return BuildLevel(level);
}

bool LevelScene::BuildLevel(int32_t level_index) {
    std::string error;
    std::shared_ptr<const LevelContent> content = Content(&error);
    if (!content) {
        Log::Error("level scene: the level content has problems:\n" + error);
        return false;
    }
    const LevelDefinition* level = content->Level(level_index);
    if (!level || level->sections.empty()) {
        Log::Errorf("level scene: there is no level {} in the content (content/levels/level_{}.json)", level_index,
                    level_index);
        return false;
    }

    const std::optional<LevelLayout> layout = LevelLayout::LoadShipped(&error);
    if (!layout) {
        Log::Error("level scene: the level's layout has problems:\n" + error);
        return false;
    }

    Shared s;
    s.layout = &*layout;
    Object* systems = Object::Create("LevelSystems");
    s.assets = systems->AddComponent<AssetsManager>();
    s.game = systems->AddComponent<GameManager>();
    s.assets->game_manager = s.game;
    if (!s.game->Booted()) return true;  // the boot scene replaces this one next frame
    systems->AddComponent<LevelMusic>()->age = level_index;
    auto* builder = systems->AddComponent<LevelBuilderManager>();
    builder->level_index = level_index;
    builder->levelList = content->level_list;

    BuildUi(s);

    Object* world = Object::Create("World");

    Object* templates = Dormant("Templates", world);
    if (StatusImpactParticlesWidget* indicators = meters::BuildImpactParticles(templates))
        s.assets->status_impact_particles_widget = indicators;

    const Gender gender = SaveDataManager::Live() ? SaveDataManager::Live()->current_character.gender : Gender::boy;
    LevelInstanceManager* previous = nullptr;
    for (size_t i = 0; i < level->sections.size(); ++i) {
        LevelInstanceManager* section = BuildSection(level->sections[i], static_cast<int>(i), world, s, gender);
        if (previous) previous->next_level_section = section;
        builder->level_instance_manager_list.push_back(section);
        previous = section;
    }

    // A new level starts on its first view without a camera move; transitions set their own blends.
    if (CameraBrain* brain = CameraBrain::Current()) {
        brain->default_blend = LevelInstanceManager::kSettledBlend;
        brain->Cut();
    }
    return true;
}

void RegisterLevelScenes(Engine& engine) { LevelScene::Register(engine); }

}  // namespace sprout
