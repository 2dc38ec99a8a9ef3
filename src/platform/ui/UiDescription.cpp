/*
 * Walks the canvases in draw order and turns their elements into JSON entries, one DescribeElement
 * call each. An entry starts with path, name and rect; the enabled components found on the object
 * then add their keys. The registered describers run last, so they can read or overwrite what is
 * there. Their list is shared by the whole process and keeps its entries until ClearUiDescribers.
 */
#include "platform/ui/UiDescription.h"

#include <cmath>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace sprout {

namespace {
std::vector<UiDescriber>& Describers() {
    static std::vector<UiDescriber> d;
    return d;
}

template <typename T>
T* Live(const Object* o) {
    // A disabled component counts as absent here, so its keys are left out of the entry.
    auto* c = o->GetComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Two decimals: 12.3456 becomes 12.35.
float Round2(float v) { return std::round(v * 100.f) / 100.f; }

bool TakesPointer(const Object* o) {
    for (auto& c : o->Components())
        if (dynamic_cast<const PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Moving under an animation of its own or of a parent (a window popping, a curtain falling).
bool Animating(const Object* o) {
    // The walk starts at the object itself and climbs to the root, so a still button in a moving
    // window counts too.
    for (; o; o = o->parent())
        if (auto* a = o->GetComponent<Animator>(); a && a->IsPlayingClip()) return true;
    return false;
}
}  // namespace

void AddUiDescriber(UiDescriber describer) { Describers().push_back(std::move(describer)); }
void ClearUiDescribers() { Describers().clear(); }

Json DescribeElement(const Object& element) {
    const Object* o = &element;
    Json e;
    e["path"] = EventSystem::ElementPath(o);
    e["name"] = o->name();
    auto* rt = o->GetComponent<RectTransform>();
    // An object without a RectTransform, such as a canvas root, gets the full reference area.
    Rect r = rt ? rt->WorldRect() : Rect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    e["rect"] = {Round2(r.x), Round2(r.y), Round2(r.width), Round2(r.height)};
    if (auto* l = Live<Label>(o)) {
        e["text"] = l->PlainText();
        e["font_size"] = l->ResolvedFontSize();  // with the player's text size
    }
    if (auto* img = Live<Image>(o)) {
        e["sprite"] = img->sprite;
        if (img->fill_method != FillMethod::None) e["fill"] = Round2(img->EffectiveFill());
    }
    // Button, toggle and input field share this key; on an object with several of them the last
    // one read wins.
    if (auto* b = Live<Button>(o)) e["interactable"] = b->interactable;
    if (auto* t = Live<Toggle>(o)) {
        e["is_on"] = t->is_on;
        e["interactable"] = t->interactable;
    }
    if (auto* f = Live<InputField>(o)) {
        e["input"] = f->text;
        e["focused"] = f->IsFocused();
        e["interactable"] = f->interactable;
    }
    if (Animating(o)) e["animating"] = true;
    if (const EventSystem* events = EventSystem::Current(); events && TakesPointer(o)) {
        Object* cover = nullptr;
        events->Reach(const_cast<Object*>(o), &cover);
        // The key is absent unless Reach filled in a covering object.
        if (cover) e["covered_by"] = EventSystem::ElementPath(cover);
    }
    for (auto& d : Describers()) d(*o, e);
    return e;
}

Json DescribeUi(const Engine& engine) {
    Json out = Json::array();
    for (Canvas* canvas : Canvas::InDrawOrder(engine)) {
        canvas->ForEachObject([&](Object* o) {
            // Objects without a rect are skipped, except the canvas's own object.
            if (!o->GetComponent<RectTransform>() && o != canvas->gameObject()) return;
            out.push_back(DescribeElement(*o));
        });
    }
    return out;
}

}  // namespace sprout
