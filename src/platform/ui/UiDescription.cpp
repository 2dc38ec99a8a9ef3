#include "platform/ui/UiDescription.h"

#include <cmath>
#include <vector>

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
    auto* c = o->GetComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

float Round2(float v) { return std::round(v * 100.f) / 100.f; }
}  // namespace

void AddUiDescriber(UiDescriber describer) { Describers().push_back(std::move(describer)); }
void ClearUiDescribers() { Describers().clear(); }

Json DescribeUi(const Engine& engine) {
    Json out = Json::array();
    for (Canvas* canvas : Canvas::InDrawOrder(engine)) {
        canvas->ForEachObject([&](Object* o) {
            auto* rt = o->GetComponent<RectTransform>();
            if (!rt && o != canvas->gameObject()) return;
            Json e;
            e["path"] = EventSystem::ElementPath(o);
            e["name"] = o->name();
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
            for (auto& d : Describers()) d(*o, e);
            out.push_back(std::move(e));
        });
    }
    return out;
}

}  // namespace sprout
