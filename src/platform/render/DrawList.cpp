#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextGroup.h"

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

glm::vec2 CameraView::CanvasToWorld(glm::vec2 c) const {
    return (c - glm::vec2(Canvas::kReferenceWidth, Canvas::kReferenceHeight) * 0.5f) / UnitsPerWorld() + center;
}

namespace {

bool IsCanvasRoot(const Object* o) {
    auto* c = o->GetComponent<Canvas>();
    return c && c->enabled();
}

// The world layer: sprites and free labels, one walk over the scenes. Canvas subtrees are
// left to the canvas pass; the canvases met on the way are collected for it.
void WalkWorld(Object* o, const glm::mat4& parent, const CameraView& view, float upw, std::vector<DrawItem>& sprites,
               std::vector<DrawItem>& labels, std::vector<Canvas*>& canvases) {
    if (!o->activeInHierarchy()) return;
    // The world matrix accumulates down the walk instead of being rebuilt up each chain.
    const glm::mat4 m = parent * o->LocalMatrix();
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) {
        canvases.push_back(c);
        return;
    }
    if (auto* sr = o->GetComponent<SpriteRenderer>(); sr && sr->isActiveAndEnabled()) {
        glm::vec2 pos{m[3].x, m[3].y};
        glm::vec2 axis_x{m[0].x, m[0].y}, axis_y{m[1].x, m[1].y};
        glm::vec2 scale{glm::length(axis_x), glm::length(axis_y)};
        DrawItem d;
        d.kind = DrawItem::Kind::Sprite;
        d.component = sr;
        d.world_at = pos;
        d.world_size = glm::abs(sr->size) * scale;
        glm::vec2 size = d.world_size * upw;
        glm::vec2 at = view.WorldToCanvas(pos);
        d.rect = {at.x - size.x * sr->pivot.x, at.y - size.y * sr->pivot.y, size.x, size.y};
        // A mirrored transform (negative determinant) is a flip in x plus a rotation.
        bool mirrored = axis_x.x * axis_y.y - axis_x.y * axis_y.x < 0.f;
        glm::vec2 ax = mirrored ? -axis_x : axis_x;
        d.angle = glm::degrees(std::atan2(ax.y, ax.x));
        d.pivot = sr->pivot;
        d.flip_x = sr->flip_x != mirrored;
        sprites.push_back(d);
    }
    // Labels in the world (floating texts over characters) sit over the world sprites, centred
    // on their object, at their canvas font size scaled by the object's world scale.
    if (auto* l = o->GetComponent<Label>(); l && l->isActiveAndEnabled()) {
        float scale = glm::length(glm::vec2{m[1].x, m[1].y});
        glm::vec2 at = view.WorldToCanvas({m[3].x, m[3].y});
        glm::vec2 size{l->font_size * 8.f * scale, l->font_size * 1.6f * scale};
        labels.push_back({DrawItem::Kind::Label, l, {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y}});
    }
    for (size_t i = 0; i < o->ChildCount(); ++i) WalkWorld(o->Child(i), m, view, upw, sprites, labels, canvases);
}

// The captions of a group drawn this frame (items[from..]) share one size per authored size:
// the smallest of the sizes each fits at alone, lowered again while one of them, started there,
// still needs less (a word it cannot leave alone on the last line). Measured in canvas units as
// the layout check measures; each label's sizes are remembered until its text or box changes.
void ShareGroupSize(const TextGroup& group, std::vector<DrawItem>& items, size_t from) {
    constexpr size_t kMostRemembered = 64;  // labels come and go; forget them all now and then
    constexpr int kRounds = 4;
    if (group.naturals.size() > kMostRemembered) group.naturals.clear();
    struct Member {
        const Label* label;
        Rect rect;
        TextGroup::Natural* sizes;
    };
    std::vector<Member> members;
    auto fit_from = [](const Label& l, const Rect& r, float start) {
        const float kept = l.shared_size;
        l.shared_size = start;
        const int px = FitLabel(l, r.Size(), 1.f, FontMetrics::Shared()).px;
        l.shared_size = kept;
        return px;
    };
    for (size_t i = from; i < items.size(); ++i) {
        if (items[i].kind != DrawItem::Kind::Label) continue;
        const auto* l = static_cast<const Label*>(items[i].component);
        if (!l->fit_to_box || l->text.empty() || !group.Includes(l->gameObject())) continue;
        const Rect& r = items[i].rect;
        TextGroup::Natural& n = group.naturals[l];
        if (n.text != l->text || n.width != r.width || n.height != r.height || n.resolved != l->ResolvedFontSize()) {
            n = {l->text, r.width, r.height, l->ResolvedFontSize(), fit_from(*l, r, 0.f)};
            n.from = -1.f;
        }
        members.push_back({l, r, &n});
    }
    std::vector<bool> done(members.size(), false);
    for (size_t a = 0; a < members.size(); ++a) {
        if (done[a]) continue;
        const Label& first = *members[a].label;
        auto same = [&](const Label& l) { return l.font_size == first.font_size && l.bold == first.bold; };
        int shared = members[a].sizes->px;
        for (size_t b = a; b < members.size(); ++b)
            if (same(*members[b].label)) shared = std::min(shared, members[b].sizes->px);
        for (int round = 0; round < kRounds; ++round) {
            int least = shared;
            for (size_t b = a; b < members.size(); ++b) {
                if (!same(*members[b].label)) continue;
                TextGroup::Natural& n = *members[b].sizes;
                if (n.from != static_cast<float>(shared)) {
                    n.from = static_cast<float>(shared);
                    n.from_px = fit_from(*members[b].label, members[b].rect, n.from);
                }
                least = std::min(least, n.from_px);
            }
            if (least >= shared) break;
            shared = least;
        }
        for (size_t b = a; b < members.size(); ++b)
            if (same(*members[b].label)) {
                members[b].label->shared_size = static_cast<float>(shared);
                done[b] = true;
            }
    }
}

// One canvas, laid out top-down in a single pass; nested canvases are collected instead.
void WalkCanvas(Object* o, bool is_root, const RectTransform::Frame& parent, std::vector<DrawItem>& out,
                std::vector<Canvas*>& nested) {
    if (!o->activeInHierarchy()) return;
    if (!is_root && IsCanvasRoot(o)) {
        nested.push_back(o->GetComponent<Canvas>());
        return;
    }
    // A canvas object lays out on the whole reference canvas; an object without a rect passes
    // its parent's frame through to its children.
    RectTransform::Frame f = parent;
    auto* rt = o->GetComponent<RectTransform>();
    if (is_root)
        f = RectTransform::CanvasFrame();
    else if (rt)
        f = RectTransform::ChildFrame(parent, *rt);
    if (rt) {
        Rect r = RectTransform::WorldRectOf(f);
        if (auto* img = o->GetComponent<Image>(); img && img->isActiveAndEnabled())
            out.push_back({DrawItem::Kind::Image, img, r});
        if (auto* l = o->GetComponent<Label>(); l && l->isActiveAndEnabled())
            out.push_back({DrawItem::Kind::Label, l, r});
    }
    const size_t first = out.size();
    for (size_t i = 0; i < o->ChildCount(); ++i) WalkCanvas(o->Child(i), false, f, out, nested);
    if (auto* group = o->GetComponent<TextGroup>(); group && group->enabled()) ShareGroupSize(*group, out, first);
}

}  // namespace

void BuildDrawList(const Engine& engine, std::vector<DrawItem>& out) {
    out.clear();
    CameraView view = CameraView::Current();
    float upw = view.UnitsPerWorld();
    // Scratch kept from frame to frame (one engine thread): a frame allocates nothing new.
    static std::vector<DrawItem> labels;
    static std::vector<Canvas*> canvases;
    static std::vector<std::pair<Canvas*, std::vector<DrawItem>>> drawn;
    labels.clear();
    canvases.clear();
    for (Scene* s : engine.Scenes())
        for (Object* root : s->Roots()) WalkWorld(root, glm::mat4(1.f), view, upw, out, labels, canvases);
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        return static_cast<const SpriteRenderer*>(a.component)->sorting_order <
               static_cast<const SpriteRenderer*>(b.component)->sorting_order;
    });
    out.insert(out.end(), labels.begin(), labels.end());

    // Canvases (nested ones found while walking) in draw order, each drawn as a whole.
    // The per-canvas lists keep their capacity; only the first `used` entries are this frame's.
    size_t used = 0;
    for (size_t i = 0; i < canvases.size(); ++i, ++used) {
        if (used == drawn.size()) drawn.emplace_back();
        drawn[used].first = canvases[i];
        drawn[used].second.clear();
        WalkCanvas(canvases[i]->gameObject(), true, RectTransform::CanvasFrame(), drawn[used].second, canvases);
    }
    std::stable_sort(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(used),
                     [](const auto& a, const auto& b) {
                         if (a.first->sort_order != b.first->sort_order)
                             return a.first->sort_order < b.first->sort_order;
                         return a.first->creation_index() < b.first->creation_index();
                     });
    for (size_t i = 0; i < used; ++i) out.insert(out.end(), drawn[i].second.begin(), drawn[i].second.end());
}

namespace {

// A closed window's panel stands at scale 0: its pictures are wanted as it will open, at 1.
RectTransform::Frame AheadChildFrame(const RectTransform::Frame& parent, const RectTransform& rt) {
    RectTransform::Frame f = RectTransform::ChildFrame(parent, rt);
    if (rt.LocalScale().x == 0.f || rt.LocalScale().y == 0.f) {
        f.scale = parent.scale;
        f.offset = parent.offset;
    }
    return f;
}

void AheadInCanvas(const Object& o, const RectTransform::Frame& f, std::vector<ArtAhead>& out) {
    if (const auto* img = o.GetComponent<Image>(); img && !img->sprite.empty())
        out.push_back({&img->sprite, RectTransform::WorldRectOf(f), img->preserve_aspect,
                       img->fill_method == FillMethod::Radial360});
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        const Object& child = *o.Child(i);
        if (child.GetComponent<Canvas>()) {
            AheadInCanvas(child, RectTransform::CanvasFrame(), out);
        } else if (const auto* rt = child.GetComponent<RectTransform>()) {
            AheadInCanvas(child, AheadChildFrame(f, *rt), out);
        } else {
            AheadInCanvas(child, f, out);
        }
    }
}

void AheadInWorld(const Object& o, const glm::mat4& parent, const CameraView& view, float upw,
                  std::vector<ArtAhead>& out) {
    if (o.GetComponent<Canvas>()) return AheadInCanvas(o, RectTransform::CanvasFrame(), out);
    const glm::mat4 m = parent * o.LocalMatrix();
    if (const auto* sr = o.GetComponent<SpriteRenderer>()) {
        const glm::vec2 scale{glm::length(glm::vec2{m[0].x, m[0].y}), glm::length(glm::vec2{m[1].x, m[1].y})};
        const glm::vec2 size = glm::abs(sr->size) * scale * upw;
        const glm::vec2 at = view.WorldToCanvas({m[3].x, m[3].y});
        const Rect r{at.x - size.x * sr->pivot.x, at.y - size.y * sr->pivot.y, size.x, size.y};
        if (!sr->sprite.empty()) out.push_back({&sr->sprite, r});
        for (const std::string& other : sr->alternates) out.push_back({&other, r});
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) AheadInWorld(*o.Child(i), m, view, upw, out);
}

}  // namespace

void CollectArtAhead(const Object& root, std::vector<ArtAhead>& out) {
    if (root.GetComponentInParent<Canvas>()) return AheadInCanvas(root, RectTransform::FrameOf(&root), out);
    const CameraView view = CameraView::Current();
    const glm::mat4 parent = root.parent() ? root.parent()->LocalToWorld() : glm::mat4(1.f);
    AheadInWorld(root, parent, view, view.UnitsPerWorld(), out);
}

}  // namespace sprout
