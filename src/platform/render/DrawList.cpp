#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace sprout {

CameraView CameraView::Current() {
    CameraView v;
    if (CameraBrain* brain = CameraBrain::Current()) {
        const CameraState& s = brain->State();
        v.center = {s.position.x, s.position.y};
        if (s.ortho_size > 0.f) v.ortho_size = s.ortho_size;
    }
    return v;
}

float CameraView::UnitsPerWorld() const { return Canvas::kReferenceHeight * 0.5f / ortho_size; }

glm::vec2 CameraView::WorldToCanvas(glm::vec2 w) const {
    return (w - center) * UnitsPerWorld() + glm::vec2(Canvas::kReferenceWidth, Canvas::kReferenceHeight) * 0.5f;
}

namespace {
void AddWorldSprites(const Engine& engine, std::vector<DrawItem>& out) {
    CameraView view = CameraView::Current();
    float upw = view.UnitsPerWorld();
    size_t first = out.size();
    for (Scene* s : engine.Scenes())
        for (Object* root : s->Roots())
            for (SpriteRenderer* sr : root->GetComponentsInChildren<SpriteRenderer>()) {
                if (!sr->isActiveAndEnabled()) continue;
                glm::mat4 m = sr->gameObject()->LocalToWorld();
                glm::vec2 pos{m[3].x, m[3].y};
                glm::vec2 axis_x{m[0].x, m[0].y}, axis_y{m[1].x, m[1].y};
                glm::vec2 scale{glm::length(axis_x), glm::length(axis_y)};
                DrawItem d;
                d.kind = DrawItem::Kind::Sprite;
                d.component = sr;
                glm::vec2 size = glm::abs(sr->size) * scale * upw;
                glm::vec2 at = view.WorldToCanvas(pos);
                d.rect = {at.x - size.x * sr->pivot.x, at.y - size.y * sr->pivot.y, size.x, size.y};
                // A mirrored transform (negative determinant) is a flip in x plus a rotation.
                bool mirrored = axis_x.x * axis_y.y - axis_x.y * axis_y.x < 0.f;
                glm::vec2 ax = mirrored ? -axis_x : axis_x;
                d.angle = glm::degrees(std::atan2(ax.y, ax.x));
                d.pivot = sr->pivot;
                d.flip_x = sr->flip_x != mirrored;
                out.push_back(d);
            }
    std::stable_sort(out.begin() + first, out.end(), [](const DrawItem& a, const DrawItem& b) {
        return static_cast<const SpriteRenderer*>(a.component)->sorting_order <
               static_cast<const SpriteRenderer*>(b.component)->sorting_order;
    });
    // Labels in the world (floating texts over characters) sit over the world sprites, centred
    // on their object, at their canvas font size scaled by the object's world scale.
    for (Scene* s : engine.Scenes())
        for (Object* root : s->Roots())
            for (Label* l : root->GetComponentsInChildren<Label>()) {
                if (!l->isActiveAndEnabled() || l->gameObject()->GetComponentInParent<Canvas>()) continue;
                glm::mat4 m = l->gameObject()->LocalToWorld();
                float scale = glm::length(glm::vec2{m[1].x, m[1].y});
                glm::vec2 at = view.WorldToCanvas({m[3].x, m[3].y});
                glm::vec2 size{l->font_size * 8.f * scale, l->font_size * 1.6f * scale};
                out.push_back({DrawItem::Kind::Label, l, {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y}});
            }
}
}  // namespace

void BuildDrawList(const Engine& engine, std::vector<DrawItem>& out) {
    out.clear();
    AddWorldSprites(engine, out);
    for (Canvas* canvas : Canvas::InDrawOrder(engine)) {
        canvas->ForEachObject([&](Object* o) {
            auto* rt = o->GetComponent<RectTransform>();
            if (!rt) return;
            Rect r = rt->WorldRect();
            if (auto* img = o->GetComponent<Image>(); img && img->isActiveAndEnabled())
                out.push_back({DrawItem::Kind::Image, img, r});
            if (auto* l = o->GetComponent<Label>(); l && l->isActiveAndEnabled())
                out.push_back({DrawItem::Kind::Label, l, r});
        });
    }
}

}  // namespace sprout
