#include "platform/render/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/TextGroup.h"

namespace sprout {
namespace {

constexpr float kSlack = 2.f;           // canvas units an edge may touch another by
constexpr float kVisibleAlpha = 0.05f;  // fainter than this is not seen
constexpr float kOpaqueAlpha = 0.5f;    // what hides text or a control
constexpr float kCoverShare = 0.1f;     // of a kept region
constexpr float kOverlayCanvasShare = 0.9f;
constexpr int kSizeSlack = 1;  // font sizes of one group may differ by rounding

// Made on the first call, so a source can be added from another file's static initialiser without
// depending on the order of start-up. Sources stay until ClearRegionSources, so whatever they
// capture must live that long.
std::vector<LayoutCheck::RegionSource>& Sources() {
    static std::vector<LayoutCheck::RegionSource> sources;
    return sources;
}

// Each side is clamped first; otherwise two negative sides would multiply to a positive area.
float Area(const Rect& r) { return std::max(0.f, r.width) * std::max(0.f, r.height); }

// Rects that do not meet give a zero width or height instead of a negative one: x 0..10 against x
// 20..30 gives x 20, width 0.
Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Both sides of the shared part must exceed the slack: controls at x 0..100 and 98..200 share 2
// units and pass, while 97..200 shares 3 and counts if the heights overlap as well.
bool Overlaps(const Rect& a, const Rect& b) {
    Rect i = Intersection(a, b);
    return i.width > kSlack && i.height > kSlack;
}

std::string Str(const Rect& r) { return fmt::format("[{:.0f}, {:.0f}, {:.0f}, {:.0f}]", r.x, r.y, r.width, r.height); }

// The walk starts at b's parent, so an object is not its own ancestor; Run tests for the same
// object separately.
bool IsAncestor(const Object* a, const Object* b) {
    for (const Object* p = b ? b->parent() : nullptr; p; p = p->parent())
        if (p == a) return true;
    return false;
}

// A disabled mark counts as no mark, so its element is checked like an ordinary one.
const LayoutMark* MarkOf(const Object* o) {
    auto* m = o->GetComponent<LayoutMark>();
    return m && m->enabled() ? m : nullptr;
}

// The overlay (a window, the curtain, an ad) the element belongs to, if any.
const Object* OverlayOf(const Object* o) {
    for (; o; o = o->parent())
        if (const LayoutMark* m = MarkOf(o); m && m->role == LayoutMark::Role::Overlay) return o;
    return nullptr;
}

bool InBanner(const Object* o) {
    for (; o; o = o->parent())
        if (const LayoutMark* m = MarkOf(o); m && m->role == LayoutMark::Role::Banner) return true;
    return false;
}

// Starts at the object itself and climbs, so one Decoration mark exempts the whole subtree below
// it.
bool InDecoration(const Object* o) {
    for (; o; o = o->parent())
        if (const LayoutMark* m = MarkOf(o); m && m->role == LayoutMark::Role::Decoration) return true;
    return false;
}

// Looks at the object's own components, not its parents': an image inside a button is not a
// control by itself.
bool Interactive(const Object* o) {
    for (auto& c : o->Components())
        if (c->enabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

struct Element {
    const Object* object = nullptr;
    const Object* overlay = nullptr;  // the window (or other overlay) it is part of
    DrawItem::Kind kind = DrawItem::Kind::Image;
    Rect rect;
    bool interactive = false;
    bool seen = false;    // draws something visible
    bool opaque = false;  // hides what lies under it
    Rect text;            // labels: the laid-out text, canvas units
    bool has_text = false;
    const Label* label = nullptr;
    bool fits = true;  // labels: within their box (else a text_overflow says so)
    int px = 0;        // labels: the size the text is drawn at, canvas units
};

// The laid-out text of a label in canvas units (y up), and whether it fits its box.
bool TextBox(const Label& label, const Rect& r, Rect& out, std::string& detail, FittedText& f) {
    f = FitLabel(label, r.Size(), 1.f, FontMetrics::Shared());
    const glm::vec2 size = f.layout.size;
    float left = r.x + f.origin.x, top = r.y + r.height - f.origin.y;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const PlacedPiece& p : f.layout.pieces) {
        if (p.kind == RunKind::Text && p.text.find_first_not_of(' ') == std::string::npos) continue;
        x0 = std::min(x0, p.position.x);
        // A word's trailing spaces are not ink.
        float width = p.size.x;
        if (p.kind == RunKind::Text && p.text.back() == ' ')
            width = FontMetrics::Shared().Width(p.text.substr(0, p.text.find_last_not_of(' ') + 1), p.px, label.bold);
        x1 = std::max(x1, p.position.x + width);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y + p.size.y);
    }
    out = x1 > x0 ? Rect{left + x0, top - y1, x1 - x0, y1 - y0} : Rect{left, top, 0.f, 0.f};
    if (f.fits) return true;
    detail = fmt::format("the text needs {:.0f} x {:.0f} at the minimum size {} in a box of {:.0f} x {:.0f}", size.x,
                         size.y, f.px, f.inner.x, f.inner.y);
    return false;
}

const LayoutMark* WorldMarkOf(const Object* o) {
    for (; o; o = o->parent())
        if (const LayoutMark* m = MarkOf(o);
            m && (m->role == LayoutMark::Role::Set || m->role == LayoutMark::Role::Join))
            return m;
    return nullptr;
}

// Two sets seen side by side need a join drawn over the line where they meet, from the top of
// the view to its bottom (or as far as the sets reach).
void CheckSeams(const std::vector<DrawItem>& items, const Rect& canvas, std::vector<LayoutProblem>& problems) {
    constexpr float kSeen = 24.f;  // canvas units of a set that count as seeing it
    std::vector<const DrawItem*> sets, joins;
    for (const DrawItem& d : items) {
        if (d.kind != DrawItem::Kind::Sprite) continue;
        const auto* sprite = static_cast<const SpriteRenderer*>(d.component);
        if (sprite->color.a < kVisibleAlpha) continue;
        const LayoutMark* m = WorldMarkOf(d.component->gameObject());
        if (!m) continue;
        if (m->role == LayoutMark::Role::Set && Intersection(d.rect, canvas).width >= kSeen) sets.push_back(&d);
        if (m->role == LayoutMark::Role::Join) joins.push_back(&d);
    }
    std::sort(sets.begin(), sets.end(), [](const DrawItem* a, const DrawItem* b) { return a->rect.x < b->rect.x; });
    for (size_t i = 0; i + 1 < sets.size(); ++i) {
        const Rect& a = sets[i]->rect;
        const Rect& b = sets[i + 1]->rect;
        const float line = a.x + a.width;
        if (b.x > line + kSlack) continue;  // a gap between them is another problem, not a seam
        if (line <= canvas.x || line >= canvas.x + canvas.width) continue;
        // The stretch of the line both sets show on the canvas.
        const float y0 = std::max({a.y, b.y, canvas.y});
        const float y1 = std::min({a.y + a.height, b.y + b.height, canvas.y + canvas.height});
        if (y1 - y0 < kSeen) continue;
        bool covered = false;
        for (const DrawItem* j : joins)
            if (j->rect.x <= line - kSlack && j->rect.x + j->rect.width >= line + kSlack && j->rect.y <= y0 + kSlack &&
                j->rect.y + j->rect.height >= y1 - kSlack)
                covered = true;
        if (covered) continue;
        problems.push_back({"seam", EventSystem::ElementPath(sets[i + 1]->component->gameObject()),
                            EventSystem::ElementPath(sets[i]->component->gameObject()),
                            fmt::format("two sets meet at x {:.0f} in view, {:.0f} and {:.0f} units of them seen, with "
                                        "no join drawn over the line",
                                        line, Intersection(a, canvas).width, Intersection(b, canvas).width)});
    }
}

}  // namespace

void LayoutCheck::AddRegionSource(RegionSource source) { Sources().push_back(std::move(source)); }
void LayoutCheck::ClearRegionSources() { Sources().clear(); }

// Every source appends to the same vector, so a source must add to it and not clear what others
// put there.
std::vector<KeptInView> LayoutCheck::Regions() {
    std::vector<KeptInView> out;
    for (auto& s : Sources()) s(out);
    return out;
}

namespace {

using ImagesByObject = std::unordered_map<const Object*, const DrawItem*>;  // each object's image this frame

// The screen being checked starts over the top-most overlay that covers the canvas; the
// banners' rects are gathered on the way.
size_t FirstOfTheScreen(const std::vector<DrawItem>& items, const Rect& canvas, std::vector<Rect>& banners) {
    size_t first = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == DrawItem::Kind::Sprite) continue;
        const Object* o = items[i].component->gameObject();
        const LayoutMark* mark = MarkOf(o);
        if (!mark || mark->role == LayoutMark::Role::Decoration) continue;
        if (mark->role == LayoutMark::Role::Banner)
            banners.push_back(items[i].rect);
        else if (Area(Intersection(items[i].rect, canvas)) >= kOverlayCanvasShare * Area(canvas))
            first = i + 1;
    }
    return first;
}

// The controls and texts of the screen, from `first` on; a text that overflows its box or leaves
// a word alone on its last line is reported on the way.
std::vector<Element> CollectElements(const std::vector<DrawItem>& items, size_t first,
                                     std::vector<LayoutProblem>& problems) {
    std::vector<Element> elements;
    for (size_t i = first; i < items.size(); ++i) {
        const DrawItem& d = items[i];
        if (d.kind == DrawItem::Kind::Sprite) continue;
        const Object* o = d.component->gameObject();
        if (MarkOf(o) || InDecoration(o)) continue;        // overlays, the banner and decorations may cover
        if (!o->GetComponentInParent<Canvas>()) continue;  // texts floating in the world are not UI
        if (Area(d.rect) <= 0.f) continue;
        Element e;
        e.object = o;
        e.overlay = OverlayOf(o);
        e.kind = d.kind;
        e.rect = d.rect;
        e.interactive = Interactive(o) && d.kind == DrawItem::Kind::Image;
        if (d.kind == DrawItem::Kind::Image) {
            auto* img = static_cast<const Image*>(d.component);
            const float alpha = img->color.a;
            e.seen = alpha >= kVisibleAlpha && img->fill_amount > 0.f;
            e.opaque = alpha >= kOpaqueAlpha && img->fill_amount > 0.f;
        } else {
            auto* label = static_cast<const Label*>(d.component);
            if (label->PlainText().find_first_not_of(' ') == std::string::npos && label->Runs().empty()) continue;
            std::string detail;
            FittedText fitted;
            if (!TextBox(*label, d.rect, e.text, detail, fitted))
                problems.push_back({"text_overflow", EventSystem::ElementPath(o), "", detail});
            e.has_text = Area(e.text) > 0.f;
            e.seen = e.has_text && label->color.a >= kVisibleAlpha;
            e.opaque = false;
            e.rect = e.text;
            e.label = label;
            e.px = fitted.px;
            e.fits = fitted.fits;
            if (e.seen && fitted.fits && fitted.layout.widow) {
                const PlacedPiece& last = fitted.layout.pieces.back();
                problems.push_back({"widow", EventSystem::ElementPath(o), "",
                                    fmt::format("\"{}\" is alone on the last of {} lines at size {}",
                                                last.text.substr(0, last.text.find_last_not_of(' ') + 1),
                                                fitted.layout.lines, fitted.px)});
            }
        }
        elements.push_back(e);
    }

    return elements;
}

// Off the canvas: anything seen; under the banner: controls and texts.
void CheckOffCanvas(const std::vector<Element>& elements, const ImagesByObject& images,
                    const std::vector<Rect>& banners, const Rect& canvas, std::vector<LayoutProblem>& problems) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (!e.interactive && !e.seen) continue;
        const std::string path = EventSystem::ElementPath(e.object);
        // The curtain (or any overlay) sliding in or out takes what it carries along.
        auto at = e.overlay ? images.find(e.overlay) : images.end();
        const DrawItem* overlay = at != images.end() ? at->second : nullptr;
        const bool sliding = overlay && Area(Intersection(overlay->rect, canvas)) + 1.f < Area(canvas);
        Rect inside = Intersection(e.rect, canvas);
        if (!sliding && (inside.width + kSlack < e.rect.width || inside.height + kSlack < e.rect.height))
            problems.push_back({"off_canvas", path, "", "at " + Str(e.rect) + ", outside the canvas"});
        if (!e.interactive && !e.has_text) continue;
        if (InBanner(e.object)) continue;  // the banner's own caption
        for (const Rect& b : banners)
            if (Overlaps(e.rect, b))
                problems.push_back(
                    {"off_canvas", path, "banner", "at " + Str(e.rect) + ", under the banner " + Str(b)});
    }
}

// Text padding: a text keeps its container's padding from the container's edges (the face as
// drawn: a pressed button's face sinks, and its caption with it).
void CheckTextPadding(const std::vector<Element>& elements, const ImagesByObject& images,
                      std::vector<LayoutProblem>& problems) {
    for (const Element& e : elements) {
        if (!e.has_text || !e.seen || !e.fits) continue;
        const DrawItem* box = nullptr;
        for (const Object* p = e.object; p && !box; p = p->parent())
            if (auto it = images.find(p); it != images.end()) {
                auto* img = static_cast<const Image*>(it->second->component);
                if (img->color.a >= kVisibleAlpha && img->sprite.empty()) box = it->second;
            }
        if (!box) continue;
        const ShapeStyle& shape = static_cast<const Image*>(box->component)->shape;
        const glm::vec2 pad = shape.text_padding;
        if (pad.x <= 0.f && pad.y <= 0.f) continue;
        const Rect face{box->rect.x + shape.offset.x, box->rect.y - shape.offset.y, box->rect.width, box->rect.height};
        const glm::vec2 c = e.text.Center();
        if (c.x < face.x || c.x > face.x + face.width || c.y < face.y || c.y > face.y + face.height)
            continue;  // a text beside the shape, not in it
        const float left = e.text.x - face.x, right = face.x + face.width - (e.text.x + e.text.width);
        const float bottom = e.text.y - face.y, top = face.y + face.height - (e.text.y + e.text.height);
        const float least_x = std::min(left, right), least_y = std::min(top, bottom);
        if (least_x + 1.f >= pad.x && least_y + 1.f >= pad.y) continue;
        problems.push_back({"text_padding", EventSystem::ElementPath(e.object),
                            EventSystem::ElementPath(box->component->gameObject()),
                            fmt::format("the text {} keeps {:.0f} x {:.0f} from the edges of {}, less than the "
                                        "padding {:.0f} x {:.0f}",
                                        Str(e.text), least_x, least_y, Str(face), pad.x, pad.y)});
    }
}

// Mixed sizes: labels of one group (under a TextGroup, or the captions of sibling controls)
// at one authored size are drawn at one size.
void CheckMixedSizes(const std::vector<Element>& elements, std::vector<LayoutProblem>& problems) {
    struct Group {
        std::vector<const Element*> members;
    };
    std::map<std::tuple<const Object*, std::string, float, bool>, Group> groups;
    for (const Element& e : elements) {
        if (!e.label || !e.seen || !e.label->fit_to_box) continue;
        const Object* root = nullptr;
        std::string name;
        for (const Object* p = e.object->parent(); p && !root; p = p->parent())
            if (auto* g = p->GetComponent<TextGroup>(); g && g->enabled() && g->Includes(e.object)) root = p;
        if (!root) {
            for (const Object* p = e.object; p && !root; p = p->parent())
                if (Interactive(p)) root = p->parent();
            name = e.object->name();
        }
        if (root) groups[{root, name, e.label->font_size, e.label->bold}].members.push_back(&e);
    }
    for (const auto& [key, group] : groups) {
        if (group.members.size() < 2) continue;
        auto [least, most] = std::minmax_element(group.members.begin(), group.members.end(),
                                                 [](const Element* a, const Element* b) { return a->px < b->px; });
        if ((*most)->px - (*least)->px <= kSizeSlack) continue;
        std::string sizes;
        for (const Element* m : group.members)
            sizes += fmt::format("{}{} \"{}\"", sizes.empty() ? "" : ", ", m->px, m->label->PlainText());
        problems.push_back({"mixed_sizes", EventSystem::ElementPath((*least)->object),
                            EventSystem::ElementPath((*most)->object),
                            fmt::format("one group drawn at {} sizes from {} to {}: {}", group.members.size(),
                                        (*least)->px, (*most)->px, sizes)});
    }
}

// Overlaps: interactive with interactive; a later opaque element over a control or a text; a
// control over a window it is not part of.
void CheckOverlaps(const std::vector<Element>& elements, std::vector<LayoutProblem>& problems) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& a = elements[i];
        if (!a.interactive && !a.has_text) continue;
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& b = elements[j];
            if (a.object == b.object || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            const bool both = a.interactive && b.interactive;
            const bool hides = b.kind == DrawItem::Kind::Image && b.opaque && !b.interactive;
            if (!both && !hides) continue;
            // A dialog drawn over part of the screen (a declared overlay) is meant to cover what
            // lies under it.
            if (b.overlay && b.overlay != a.overlay && !IsAncestor(b.overlay, a.object)) continue;
            if (!Overlaps(a.rect, b.rect)) continue;
            std::string what = both ? "overlaps" : a.interactive ? "is covered by" : "has its text covered by";
            problems.push_back(
                {"overlap", EventSystem::ElementPath(a.object), EventSystem::ElementPath(b.object),
                 fmt::format("{} {} {} at {}", Str(a.rect), what, Str(b.rect), Str(Intersection(a.rect, b.rect)))});
        }
    }

    // A control or a text over a window it is not part of (a window's panel is opaque and not
    // interactive): a badge's caption or a floating "+100" drawn over a window's edge.
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& w = elements[i];
        if (!w.overlay || !w.opaque || w.interactive || w.kind != DrawItem::Kind::Image) continue;
        for (size_t j = i + 1; j < elements.size(); ++j) {  // drawn over the window, not under it
            const Element& c = elements[j];
            const bool text = c.has_text && c.seen;
            if ((!c.interactive && !text) || c.overlay == w.overlay || !Overlaps(c.rect, w.rect)) continue;
            if (IsAncestor(w.object, c.object)) continue;
            if (IsAncestor(w.overlay, c.object)) continue;  // a dialog the window opened over itself
            problems.push_back({"overlap", EventSystem::ElementPath(c.object), EventSystem::ElementPath(w.object),
                                fmt::format("{} {} over the window {} at {}", text ? "the text" : "the control",
                                            Str(c.rect), Str(w.rect), Str(Intersection(c.rect, w.rect)))});
        }
    }
}

// What must stay in view (the child): in view, and not covered by anything but a window.
void CheckKeptInView(const std::vector<KeptInView>& regions, const std::vector<Element>& elements, const Rect& canvas,
                     std::vector<LayoutProblem>& problems) {
    for (const KeptInView& k : regions) {
        const float area = Area(k.rect);
        if (area <= 0.f) continue;
        const float in_view = Area(Intersection(k.rect, canvas)) / area;
        if (in_view < 1.f - kCoverShare)
            problems.push_back(
                {"covers_character", "camera", k.name,
                 fmt::format("only {:.0f}% of the {} at {} is in view", in_view * 100.f, k.name, Str(k.rect))});
        if (k.may_be_covered) continue;
        for (const Element& e : elements) {
            if (!e.seen || e.overlay) continue;  // a window is meant to cover what is behind it
            const float share = Area(Intersection(e.rect, k.rect)) / area;
            if (share <= kCoverShare) continue;
            problems.push_back({"covers_character", EventSystem::ElementPath(e.object), k.name,
                                fmt::format("covers {:.0f}% of the {} at {}", share * 100.f, k.name, Str(k.rect))});
        }
    }
}

}  // namespace

std::vector<LayoutProblem> LayoutCheck::Run(const Engine& engine) {
    std::vector<DrawItem> items;
    BuildDrawList(engine, items);
    const Rect canvas{0.f, 0.f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    std::vector<Rect> banners;
    const size_t first = FirstOfTheScreen(items, canvas, banners);
    ImagesByObject images;
    for (const DrawItem& d : items)
        if (d.kind == DrawItem::Kind::Image) images[d.component->gameObject()] = &d;
    std::vector<LayoutProblem> problems;
    const std::vector<Element> elements = CollectElements(items, first, problems);
    CheckOffCanvas(elements, images, banners, canvas, problems);
    CheckTextPadding(elements, images, problems);
    CheckMixedSizes(elements, problems);
    CheckOverlaps(elements, problems);
    if (first == 0) CheckSeams(items, canvas, problems);
    CheckKeptInView(Regions(), elements, canvas, problems);
    return problems;
}

}  // namespace sprout
