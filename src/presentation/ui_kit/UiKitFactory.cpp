/*
 * Assembles buttons, windows and the curtain as object trees and wires the components to each
 * other through their reference fields. Windows and the curtain first load their controller
 * through a by-name cache, then are built inactive so that no component wakes half wired; the
 * curtain is switched on at the end, while a window waits for Setup. BuildButtonTree loads the
 * style and applies it last, once the image, label and holder are in place.
 */
#include "presentation/ui_kit/UiKitFactory.h"

#include <map>

#include "foundation/Translate.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui_kit/UiAnimationView.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout::UiKitFactory {
namespace {

// Palette of the art direction.
constexpr glm::vec4 kPlum{0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 1.f};
constexpr glm::vec4 kPeach{0xff / 255.f, 0xd9 / 255.f, 0xb3 / 255.f, 1.f};

std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Controllers() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> c;
    return c;
}

}  // namespace

RectTransform* RectOf(Object* o) {
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return o->AddComponent<RectTransform>();
}

Object* UiObject(std::string name, Object* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    Object* o = Object::Create(std::move(name), parent);
    RectOf(o)->Place(anchor, pos, size);
    return o;
}

Image* AddImage(Object* o, std::string sprite, glm::vec4 color, bool raycast) {
    auto* img = o->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycast_target = raycast;
    // Tests img->sprite, not the parameter, which has been moved from and no longer reliably holds
    // the path.
    img->preserve_aspect = !img->sprite.empty();
    return img;
}

Object* Dormant(std::string name, Object* parent) {
    Object* o = Object::Create(std::move(name), parent);
    o->SetActive(false);
    return o;
}

SpriteRenderer* AddSprite(Object* o, const std::string& art, glm::vec2 size, glm::vec2 pivot, int order) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = art;
    r->size = size;
    r->pivot = pivot;
    r->sorting_order = order;
    return r;
}

// The name picks the file: "window_animator" reads ui/window_animator.json below the content
// directory. Only successes are cached, so a failed load is tried again, and logged again, on the
// next call.
std::shared_ptr<const AnimatorController> LoadController(std::string_view name, std::string* error) {
    auto& cache = Controllers();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string path = Paths::ContentDir() + "/ui/" + std::string(name) + ".json";
    std::string why;
    auto text = ReadWholeFile(path, &why);
    std::shared_ptr<AnimatorController> controller;
    if (!text)
        why = fmt::format("{}: cannot read the animator controller: {}", path, why);
    else
        controller = AnimatorController::FromJsonText(*text, path, &why);
    if (!controller) {
        Log::Error(why);
        if (error) *error = why;
        return nullptr;
    }
    std::shared_ptr<const AnimatorController> shared = std::move(controller);
    cache.emplace(std::string(name), shared);
    return shared;
}

// A controller still held elsewhere through its shared_ptr lives on; the next load reads the file
// afresh, so old and new objects can then hold different controllers.
void ClearCaches() {
    Controllers().clear();
    ButtonUIDefinition::ClearCache();
    UiStyle::ClearCache();
}

Object* MakeCanvas(std::string name, int sort_order, Object* parent) {
    Object* o = Object::Create(std::move(name), parent);
    o->AddComponent<Canvas>()->sort_order = sort_order;
    return o;
}

Label* MakeLabel(Object* parent, std::string name, std::string text, float font_size, glm::vec4 color) {
    Object* o = Object::Create(std::move(name), parent);
    RectOf(o)->Stretch();
    auto* label = o->AddComponent<Label>();
    label->text = std::move(text);
    label->font_size = font_size;
    label->color = color;
    label->raycast_target = false;
    return label;
}

// Expects the button to be attached to its object already. Each call adds a new Image and new
// children, so run it once per button.
void BuildButtonTree(GenericButton* button, const ButtonSpec& spec) {
    Object* o = button->gameObject();
    RectOf(o)->Place(spec.anchor, spec.position, spec.size);
    auto* background = o->AddComponent<Image>();
    background->raycast_target = true;

    Object* holder = Object::Create("Holder", o);
    auto* holder_rt = RectOf(holder);
    holder_rt->Stretch();

    Label* text = MakeLabel(holder, "Text", spec.caption, spec.font_size, glm::vec4(1.f));
    text->bold = true;
    Object* icon_object = Object::Create("Icon", holder);
    RectOf(icon_object)->Stretch();
    auto* icon = icon_object->AddComponent<Image>();
    icon->raycast_target = false;
    icon->preserve_aspect = true;
    icon_object->SetActive(false);

    button->button_image = background;
    button->holder_rect_transform = holder_rt;
    button->button_text = text;
    button->button_additional_image = icon;
    // Load may return null. The base style methods then return without touching anything, so the
    // fallback colour set below survives the two style calls at the end.
    button->my_button_definition = ButtonUIDefinition::Load(spec.style);
    if (!button->my_button_definition) {
        // Still usable and visible; the log names the missing style.
        background->color = kPlum;
    }
    button->m_MyEvent.RemoveAllListeners();
    if (spec.action) button->m_MyEvent.AddListener(spec.action);
    button->ApplyAuthoredStyle();
    // Needed even when enabled: it sets the label colour, which ApplyAuthoredStyle leaves alone
    // for untinted styles.
    button->enableButton(spec.enabled);
}

GenericWindowWidget* MakeWindow(Object* parent, const WindowSpec& spec) {
    // Loaded before any object is made, so a failure returns null and leaves nothing behind under
    // the parent.
    auto controller = LoadController("window_animator");
    if (!controller) return nullptr;
    Object* o = Object::Create(spec.name, parent);
    o->SetActive(false);  // wired before anything wakes up
    RectOf(o)->Stretch();
    auto* backdrop = o->AddComponent<Image>();
    backdrop->color = kPlum;
    // Only the alpha is animated: UiAnimationView rewrites it each frame and leaves the plum tint
    // as set here.
    backdrop->color.a = 0.f;
    backdrop->raycast_target = true;  // a dialog takes every tap while it is up
    o->AddComponent<LayoutMark>();    // the backdrop is meant to cover the screen
    auto* animator = o->AddComponent<Animator>();
    animator->controller = controller;
    auto* window = o->AddComponent<GenericWindowWidget>();
    window->window_animator = animator;
    window->disable_on_close = spec.disable_on_close;

    Object* panel = Object::Create("Panel", o);
    auto* panel_rt = RectOf(panel);
    panel_rt->Place({0.5f, 0.5f}, {0.f, 0.f}, spec.panel_size);
    // Opaque: nothing behind a window shows through its panel.
    UiStyle::Apply(panel->AddComponent<Image>(), UiStyle::kPanel, UiStyle::kPanelWhite);

    Label* title = MakeLabel(panel, "Title", spec.title, 64.f, kPlum);
    title->bold = true;
    auto* title_rt = title->GetComponent<RectTransform>();
    // Both anchors lie on the panel's top edge, so the title spans its width. It starts 40 units
    // down and is 140 tall, ending at 180, just above the body's 200 unit top inset.
    title_rt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    title_rt->pivot = {0.5f, 1.f};
    title_rt->anchored_position = {0.f, -40.f};
    title_rt->size_delta = {-80.f, 140.f};

    Label* body = MakeLabel(panel, "Body", spec.body, 46.f, kPlum);
    // The second inset rises from 60 to 230 when there is a close button, leaving the strip above
    // the panel's bottom edge to it.
    body->GetComponent<RectTransform>()->SetOffsets(60.f, spec.with_close_button ? 230.f : 60.f, 60.f, 200.f);

    window->title_text = title;
    window->body_text = body;

    if (spec.with_close_button) {
        ButtonSpec close;
        close.name = "CloseButton";
        close.caption = spec.close_caption.empty() ? Translate("ok", "OK") : spec.close_caption;
        close.style = spec.close_style;
        close.anchor = {0.5f, 0.f};
        close.position = {0.f, 120.f};
        close.size = {420.f, 140.f};
        // The listener holds a Ref and tests it on each click, so a click after the window is gone
        // does nothing.
        Ref<GenericWindowWidget> target = window;
        // CloseWindow only sets the trigger; the window hides when the clip reports CloseComplete.
        // The click also disables the button, and Setup enables it again for the next opening.
        close.action = [target] {
            if (GenericWindowWidget* w = target.get()) w->CloseWindow();
        };
        window->close_button = MakeButton(panel, close);
        window->close_button->MakeBackAction(kBackWindow);
    }

    auto* view = o->AddComponent<UiAnimationView>();
    view->kind = UiAnimationView::Kind::Window;
    view->animator = animator;
    view->panel = panel_rt;
    view->backdrop = backdrop;
    return window;
}

// Looks the child up by the name MakeWindow gives it, so the two strings must match.
Object* WindowPanel(GenericWindowWidget* window) { return window ? window->gameObject()->Find("Panel") : nullptr; }

LoadingScreenWidget* MakeCurtain(Object* parent, std::string name) {
    auto controller = LoadController("curtain_animator");
    if (!controller) return nullptr;
    Object* o = Object::Create(std::move(name), parent);
    // Wired while hidden, so the animator wakes up with its controller and plays the entry clip.
    o->SetActive(false);
    auto* rt = RectOf(o);
    rt->Stretch();
    auto* image = o->AddComponent<Image>();
    image->color = kPeach;
    image->raycast_target = true;  // nothing behind it can be tapped while it covers
    o->AddComponent<LayoutMark>();
    Label* text = MakeLabel(o, "Text", Translate("loading", "Loading..."), 72.f, kPlum);
    text->bold = true;
    auto* animator = o->AddComponent<Animator>();
    animator->controller = controller;
    auto* curtain = o->AddComponent<LoadingScreenWidget>();
    curtain->my_animator = animator;
    auto* view = o->AddComponent<UiAnimationView>();
    view->kind = UiAnimationView::Kind::Curtain;
    view->animator = animator;
    // The sliding rect is the curtain's root, so the image and the text move together.
    view->panel = rt;
    // Awake runs with my_animator already set, so the end events are hooked before the entry clip
    // finishes.
    o->SetActive(true);
    return curtain;
}

}  // namespace sprout::UiKitFactory
