/*
 * Assembles the meter panel and the change indicators in code, object by object, and wires the
 * pointers their components work with. Each bar gets two animators, one for itself and one for its
 * impact glow, and a readout that follows the bar's value. Animator controllers are read from
 * content files and shared through a cache. A controller that can't be loaded is logged and left
 * null, and building goes on without it. Values and triggers come later, from the widgets and the
 * code that uses them.
 */
#include "presentation/meters/MetersFactory.h"

#include <map>
#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/meters/BossLifeBar.h"
#include "presentation/meters/MeterAnimationView.h"
#include "presentation/meters/MeterReadout.h"
#include "presentation/meters/StatusBarsWidget.h"
#include "presentation/meters/StatusImpactParticle.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout::meters {
namespace {

// Returns the shared controller for a name, reading its file on first use. Only successes are
// cached, so a failing file is read and logged again at each call: a bad "boss_life_bar" is
// reported once for each of the three bars. The caller's error string keeps the first failure,
// since it is written only while empty.
std::shared_ptr<const AnimatorController> Controller(const std::string& name, std::string* error) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string rel = "characters/" + name + ".animator.json";
    auto text = ReadWholeFile(Paths::ContentDir() + "/" + rel);
    // The message for an unreadable file; when the text was read but does not parse, FromJsonText
    // is handed this string to report its own reason.
    std::string why = rel + ": cannot read the file";
    std::shared_ptr<const AnimatorController> c = text ? AnimatorController::FromJsonText(*text, rel, &why) : nullptr;
    if (!c) {
        if (error && error->empty()) *error = why;
        Log::Error(why);
        return nullptr;
    }
    cache[name] = c;
    return c;
}

// Bars 300 units wide, as the fill offset's empty position assumes.
constexpr float kTrackWidth = 300.f, kTrackHeight = 40.f, kIcon = 48.f, kColumn = 356.f, kSpacing = 350.f;
// 1076 * 0.955 is about 1028, which leaves some 26 units free on either side of a canvas 1080
// wide.
constexpr float kPanelScale = 0.955f;

// Builds one bar under the panel: icon, track, fill, glow, frame and readout. The root carries the
// bar, its animator and the readout; the fill, glow, frame and value text are children of the
// track, so they share its place and size.
BossLifeBar* BuildBar(Object* panel, const char* name, const char* icon_art, glm::vec4 own_colour, float x,
                      std::string* error) {
    Object* root = UiKitFactory::UiObject(name, panel, {0.5f, 0.5f}, {x, 0.f}, {kColumn, 90.f});
    auto* bar = root->AddComponent<BossLifeBar>();
    auto* anim = root->AddComponent<Animator>();
    anim->controller = Controller("boss_life_bar", error);
    if (anim->controller) anim->Play(anim->controller->default_state);
    bar->my_animator = anim;

    Object* icon = UiKitFactory::UiObject("icon", root, {0.f, 0.5f}, {kIcon * 0.5f + 2.f, 0.f}, {kIcon, kIcon});
    bar->icon = icon->AddComponent<Image>();
    bar->icon->sprite = icon_art;
    bar->icon->preserve_aspect = true;

    // The track begins after the icon's 48 units and a gap of 6, and its centre lies at 54 + 150 =
    // 204. It ends at 354, just inside the column of 356.
    Object* track = UiKitFactory::UiObject("track", root, {0.f, 0.5f}, {kIcon + 6.f + kTrackWidth * 0.5f, 0.f},
                                           {kTrackWidth, kTrackHeight});
    // The track in the meter's own colour, so the three read apart by more than their icons.
    UiStyle::Apply(track->AddComponent<Image>(), UiStyle::kTrack, glm::mix(own_colour, glm::vec4(1.f), 0.65f));

    Object* fill = Object::Create("fill", track);
    bar->life_bar_fill_rect = fill->AddComponent<RectTransform>();
    bar->life_bar_fill_rect->Stretch();
    // Starts the fill empty: the right edge is pulled in by right_pos_max, 300, across a track 300
    // wide, so no width is left. Change kTrackWidth and right_pos_max together, or an empty bar
    // would show a remnant or overshoot.
    bar->life_bar_fill_rect->SetOffsets(0.f, 0.f, -bar->right_pos_max, 0.f);
    bar->life_bar_fill_image = UiStyle::Apply(fill->AddComponent<Image>(), UiStyle::kFill);
    bar->life_bar_fill_image->color = bar->no_life_color;
    bar->follows_colour_safe_setting = true;

    Object* impact = Object::Create("impact", track);
    auto* impact_rt = impact->AddComponent<RectTransform>();
    impact_rt->Stretch();
    auto* glow = UiStyle::Apply(impact->AddComponent<Image>(), UiStyle::kFill);
    // White with zero alpha. The view writes only the alpha, so the colour set here is the one
    // that flashes, and nothing shows before its first frame.
    glow->color = {1.f, 1.f, 1.f, 0.f};
    glow->raycast_target = false;
    auto* impact_anim = impact->AddComponent<Animator>();
    impact_anim->controller = Controller("bar_impact", error);
    if (impact_anim->controller) impact_anim->Play(impact_anim->controller->default_state);
    auto* view = impact->AddComponent<MeterAnimationView>();
    view->kind = MeterAnimationView::Kind::Impact;
    view->animator = impact_anim;
    view->glow = glow;
    // The icon hangs under the root, not the track, yet this view moves it. It is already in place
    // here, and the view takes that position as its rest at the first impact frame.
    view->icon = UiKitFactory::RectOf(icon);
    bar->impact_animator = impact_anim;

    // A frame over the fill's ends: the track's outline in the meter's colour.
    Object* frame = Object::Create("frame", track);
    UiKitFactory::RectOf(frame)->Stretch();
    ShapeStyle frame_shape = UiStyle::Shape(UiStyle::kTrack);
    // The factor 0.8 darkens the colour but also cuts its alpha; adding 0.2 brings an opaque
    // colour back to alpha 1.
    frame_shape.outline_color = own_colour * 0.8f + glm::vec4(0.f, 0.f, 0.f, 0.2f);
    frame_shape.hollow = true;
    auto* frame_image = frame->AddComponent<Image>();
    frame_image->shape = frame_shape;
    frame_image->raycast_target = false;

    // Colour-safe readout: the value on the bar and a warning mark over the icon when low.
    auto* readout = root->AddComponent<MeterReadout>();
    readout->bar = bar;
    Label* value = UiKitFactory::MakeLabel(track, "value", "", 30.f, UiStyle::kPlum);
    value->bold = true;
    value->alignment.horizontal = HorizontalAlign::Right;
    UiKitFactory::RectOf(value->gameObject())->SetOffsets(0.f, 0.f, 14.f, 0.f);
    // Hidden until the readout's Update finds the colour-safe setting on. The readout sits on the
    // root, so switching off the text or the mark doesn't stop it from switching them on again.
    value->gameObject()->SetActive(false);
    readout->value_text = value;
    Object* mark = UiKitFactory::UiObject("warning", root, {0.f, 0.5f}, {kIcon - 4.f, 22.f}, {34.f, 34.f});
    readout->warning_mark = UiKitFactory::AddImage(mark, "ui/warning.svg", glm::vec4(1.f));
    mark->SetActive(false);
    return bar;
}

// Builds one hidden indicator. The name is also the key of its sound, as in "meter_brain_up", and
// x is later read back by SetUp as the slot in the row, so it has to be -1, 0 or 1.
StatusImpactParticle* BuildIndicator(Object* group, const char* name, const char* icon_art, float x) {
    Object* o = Object::Create(name, group);
    o->transform.local_position = {x, 0.f, 0.f};
    auto* p = o->AddComponent<StatusImpactParticle>();
    p->meter = name;
    // The badge grows from 220 * 0.6 = 132 canvas units wide to the full 220 during its rise.
    p->start_scale = 0.6f;
    p->end_scale = 1.f;

    Object* back = Object::Create("background", o);
    p->main_color_sprite_renderer = back->AddComponent<SpriteRenderer>();
    p->main_color_sprite_renderer->sprite = "ui/panel.svg";  // a rounded badge, tinted by the change
    // These proportions set the size on screen: Place draws the width 0.8 as 220 canvas units, 275
    // to the unit, so the height 0.4 becomes 110.
    p->main_color_sprite_renderer->size = {0.8f, 0.4f};
    p->main_color_sprite_renderer->sorting_order = 30;
    Object* icon = Object::Create("icon", o);
    icon->transform.local_position = {-0.28f, 0.f, 0.f};
    p->main_icon = icon->AddComponent<SpriteRenderer>();
    p->main_icon->sprite = icon_art;
    p->main_icon->size = {0.36f, 0.36f};
    p->main_icon->sorting_order = 31;
    Object* text = Object::Create("text", o);
    text->transform.local_position = {0.14f, 0.f, 0.f};
    p->display_text = text->AddComponent<Label>();
    p->display_text->font_size = 54.f;
    p->display_text->color = {1.f, 1.f, 1.f, 1.f};
    o->SetActive(false);
    return p;
}

}  // namespace

// Builds the panel with its three bars and returns its widget, even when a controller failed to
// load. status_source stays null here; set it before the widget's Start runs, or the bars glide up
// to the saved child's values.
StatusBarsWidget* BuildStatusBars(Object* canvas_parent, std::string* error) {
    Object* panel = UiKitFactory::UiObject("StatusBars", canvas_parent, {0.5f, 1.f}, {0.f, -170.f}, {1076.f, 116.f});
    auto* rt = UiKitFactory::RectOf(panel);
    // A little narrower than the screen, so the panel's rounded ends stand clear of its edges.
    panel->transform.local_scale = {kPanelScale, kPanelScale, 1.f};
    auto* widget = panel->AddComponent<StatusBarsWidget>();
    auto* anim = panel->AddComponent<Animator>();
    anim->controller = Controller("status_bars", error);
    if (anim->controller) anim->Play(anim->controller->default_state);
    widget->my_animator = anim;
    auto* view = panel->AddComponent<MeterAnimationView>();
    view->kind = MeterAnimationView::Kind::Panel;
    view->animator = anim;
    // The view slides the panel's own rect and takes its y, -170, as the rest place on the first
    // Apply. A later change to y would be overwritten.
    view->target = rt;
    // Drawn as a shape, not a stretched picture: crisp edges at every size.
    UiStyle::Apply(panel->AddComponent<Image>(), UiStyle::kPanel, UiStyle::kPanelWhite);
    // Columns of 356 at steps of 350 span 700 + 356 = 1056 units, which leaves 10 at each end of
    // the panel's 1076.
    widget->brain_bar = BuildBar(panel, "brain_bar", "ui/brain.svg", UiStyle::kSky, -kSpacing, error);
    widget->heart_bar = BuildBar(panel, "heart_bar", "ui/heart.svg", UiStyle::kCoral, 0.f, error);
    widget->moral_bar = BuildBar(panel, "moral_bar", "ui/moral.svg", UiStyle::kMint, kSpacing, error);
    return widget;
}

// Builds the template group. The x values become slots, which Place spreads 250 canvas units
// apart, whatever the camera's zoom.
StatusImpactParticlesWidget* BuildImpactParticles(Object* parent) {
    Object* group = Object::Create("StatusImpactParticles", parent);
    auto* w = group->AddComponent<StatusImpactParticlesWidget>();
    w->brain = BuildIndicator(group, "brain", "ui/brain.svg", -1.0f);
    w->heart = BuildIndicator(group, "heart", "ui/heart.svg", 0.f);
    w->moral = BuildIndicator(group, "moral", "ui/moral.svg", 1.0f);
    return w;
}

}  // namespace sprout::meters
