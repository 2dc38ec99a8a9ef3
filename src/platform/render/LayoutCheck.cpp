/*
 * Measures the engine's current screen for layout faults without drawing it. Run walks the draw
 * list once for overlays and banners, which decides where the checked part starts, then turns the
 * UI images and labels from there on into Elements with canvas rects. The passes that follow test
 * controls against the canvas and banners, pairs of elements against each other, and elements
 * against the regions to keep in view. Elements keep draw order, so the pair pass knows which one
 * lies on top. Region sources sit in one process-wide list and are asked afresh on each Run.
 */
#include "platform/render/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/PointerHandler.h"

namespace sprout {
namespace {

constexpr float kSlack = 2.f;           // canvas units an edge may touch another by
constexpr float kVisibleAlpha = 0.05f;  // fainter than this is not seen
constexpr float kOpaqueAlpha = 0.5f;    // what hides text or a control
constexpr float kCoverShare = 0.1f;     // of a kept region
constexpr float kOverlayCanvasShare = 0.9f;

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
    DrawItem::Kind kind = DrawItem::Kind::Image;
    Rect rect;
    bool interactive = false;
    bool seen = false;    // draws something visible
    bool opaque = false;  // hides what lies under it
    Rect text;            // labels: the laid-out text, canvas units
    bool has_text = false;
};

// The laid-out text of a label in canvas units (y up), and whether it fits its box.
bool TextBox(const Label& label, const Rect& r, Rect& out, std::string& detail) {
    FittedText f = FitLabel(label, r.Size(), 1.f, FontMetrics::Shared());
    const glm::vec2 size = f.layout.size;
    // The layout measures y down from the top of the box while canvas y runs up, so the top edge
    // is found first and piece positions are subtracted from it. With top at 95, a piece at y
    // 10..30 lands at canvas y 65..85.
    float left = r.x + f.origin.x, top = r.y + r.height - f.origin.y;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const PlacedPiece& p : f.layout.pieces) {
        // Text pieces made of spaces show nothing, and counting them would stretch the box over
        // empty canvas. Pieces of another kind count whatever they hold.
        if (p.kind == RunKind::Text && p.text.find_first_not_of(' ') == std::string::npos) continue;
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x + p.size.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y + p.size.y);
    }
    // With no piece counted, x1 is still below x0 and the result has no area, which Run reads as
    // no visible text. The box is set before the fit test, so the caller can use it even when the
    // text overflows.
    out = x1 > x0 ? Rect{left + x0, top - y1, x1 - x0, y1 - y0} : Rect{left, top, 0.f, 0.f};
    if (f.fits) return true;
    detail = fmt::format("the text needs {:.0f} x {:.0f} at the minimum size {} in a box of {:.0f} x {:.0f}", size.x,
                         size.y, f.px, f.inner.x, f.inner.y);
    return false;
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

std::vector<LayoutProblem> LayoutCheck::Run(const Engine& engine) {
    std::vector<DrawItem> items;
    BuildDrawList(engine, items);
    const Rect canvas{0.f, 0.f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};

    // The screen being checked starts over the top-most overlay that covers the canvas.
    size_t first = 0;
    std::vector<Rect> banners;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == DrawItem::Kind::Sprite) continue;
        const Object* o = items[i].component->gameObject();
        const LayoutMark* mark = MarkOf(o);
        if (!mark || mark->role == LayoutMark::Role::Decoration) continue;
        // Banners are collected from the whole list, also from below an overlay. For other marks
        // the last large one wins: at 90% of the canvas or more, checking starts with the item
        // after it; at 85% the start stays where it was.
        if (mark->role == LayoutMark::Role::Banner)
            banners.push_back(items[i].rect);
        else if (Area(Intersection(items[i].rect, canvas)) >= kOverlayCanvasShare * Area(canvas))
            first = i + 1;
    }

    std::vector<LayoutProblem> problems;
    std::vector<Element> elements;
    for (size_t i = first; i < items.size(); ++i) {
        const DrawItem& d = items[i];
        if (d.kind == DrawItem::Kind::Sprite) continue;
        const Object* o = d.component->gameObject();
        // A mark of another role exempts just its own object, so the buttons inside an overlay
        // panel are still checked; Decoration also exempts its children.
        if (MarkOf(o) || InDecoration(o)) continue;        // overlays, the banner and decorations may cover
        if (!o->GetComponentInParent<Canvas>()) continue;  // texts floating in the world are not UI
        if (Area(d.rect) <= 0.f) continue;
        Element e;
        e.object = o;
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
            // Blank labels leave before the text is fitted, which spares the measuring.
            if (label->PlainText().find_first_not_of(' ') == std::string::npos && label->Runs().empty()) continue;
            std::string detail;
            // Overflow is reported whatever the label's alpha; the alpha only decides whether the
            // text counts as seen.
            if (!TextBox(*label, d.rect, e.text, detail))
                problems.push_back({"text_overflow", EventSystem::ElementPath(o), "", detail});
            e.has_text = Area(e.text) > 0.f;
            e.seen = e.has_text && label->color.a >= kVisibleAlpha;
            e.opaque = false;
            // From here on the label stands for its text and not its box, so a wide box with a
            // short word in it covers no more than the word does.
            e.rect = e.text;
        }
        elements.push_back(e);
    }

    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (!e.interactive) continue;
        const std::string path = EventSystem::ElementPath(e.object);
        Rect inside = Intersection(e.rect, canvas);
        // A control may stick out by the slack on each axis: 2 units past an edge pass, 3 are
        // reported.
        if (inside.width + kSlack < e.rect.width || inside.height + kSlack < e.rect.height)
            problems.push_back({"off_canvas", path, "", "at " + Str(e.rect) + ", outside the canvas"});
        for (const Rect& b : banners)
            if (Overlaps(e.rect, b))
                problems.push_back(
                    {"off_canvas", path, "banner", "at " + Str(e.rect) + ", under the banner " + Str(b)});
    }

    // Overlaps: interactive with interactive; a later opaque element over a control or a text.
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& a = elements[i];
        if (!a.interactive && !a.has_text) continue;
        // Starting at i + 1 meets each pair once, with b drawn after a.
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& b = elements[j];
            // A button and its own label or icon overlap by design, so parts of one object or one
            // branch are not compared.
            if (a.object == b.object || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            const bool both = a.interactive && b.interactive;
            // Only a plain opaque image hides what is below; a later label does not, and a later
            // control matters only to another control.
            const bool hides = b.kind == DrawItem::Kind::Image && b.opaque && !b.interactive;
            if (!both && !hides) continue;
            if (!Overlaps(a.rect, b.rect)) continue;
            std::string what = both ? "overlaps" : a.interactive ? "is covered by" : "has its text covered by";
            problems.push_back(
                {"overlap", EventSystem::ElementPath(a.object), EventSystem::ElementPath(b.object),
                 fmt::format("{} {} {} at {}", Str(a.rect), what, Str(b.rect), Str(Intersection(a.rect, b.rect)))});
        }
    }

    for (const KeptInView& k : Regions()) {
        const float area = Area(k.rect);
        // An empty region has nothing to cover, and its area is the divisor below.
        if (area <= 0.f) continue;
        const float in_view = Area(Intersection(k.rect, canvas)) / area;
        if (in_view < 1.f - kCoverShare)
            problems.push_back(
                {"covers_character", "camera", k.name,
                 fmt::format("only {:.0f}% of the {} at {} is in view", in_view * 100.f, k.name, Str(k.rect))});
        for (const Element& e : elements) {
            if (!e.seen) continue;
            // Shares are judged element by element and not added up: two elements covering 8% each
            // pass, one covering 12% is reported.
            const float share = Area(Intersection(e.rect, k.rect)) / area;
            if (share <= kCoverShare) continue;
            problems.push_back({"covers_character", EventSystem::ElementPath(e.object), k.name,
                                fmt::format("covers {:.0f}% of the {} at {}", share * 100.f, k.name, Str(k.rect))});
        }
    }
    return problems;
}

}  // namespace sprout
