// The SDL back end's walk over the draw list: each item resolved for the frame (its box in
// pixels, its picture, the pixels it may touch, the signature of what it shows), then drawn.
// Called by SdlPaintInPlaces.cpp each frame.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/compat/BitCast.h"
#include "platform/render/SdlRendererImpl.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"

namespace sprout {

using namespace sdl;

namespace {
constexpr glm::vec4 kMissingArt{1.f, 0.f, 1.f, 1.f};  // magenta: an author sees it at once

// A copy of a cached picture for the frame's items (no texture: none): the cache may replace
// its entry while later items of the same frame are resolved.
Tex Held(const Tex* t) { return t ? *t : Tex{}; }

// Whether an item painted inside a clip rect gives the pixels it gives painted whole. A picture
// drawn at its own size, a fill, a shape and text do; a scaled, turned or cropped picture does
// not (the software renderer works out the scaling of the clipped part anew), so it is painted
// whole or not at all.
bool ClipExact(const DrawItem& d, const PreparedItem& p) {
    const auto own_size = [&p](const Tex* t, const SDL_FRect& at) {
        const int w = p.src.w > 0 ? p.src.w : t->w, h = p.src.w > 0 ? p.src.h : t->h;
        return w == static_cast<int>(at.w) && h == static_cast<int>(at.h) && at.w == std::floor(at.w) &&
               at.h == std::floor(at.h) && at.x == std::floor(at.x) && at.y == std::floor(at.y);
    };
    switch (d.kind) {
        case DrawItem::Kind::Sprite:
            return !p.tex.texture || (d.angle == 0.f && !d.flip_x && !d.flip_y && own_size(&p.tex, p.dst));
        case DrawItem::Kind::Image: {
            auto* img = static_cast<const Image*>(d.component);
            if (img->fill_method == FillMethod::Radial360) return false;
            return !p.tex.texture || (img->fill_method == FillMethod::None && own_size(&p.tex, p.dst));
        }
        case DrawItem::Kind::Label:
            return std::all_of(p.icons.begin(), p.icons.end(), [](const Tex& icon) { return !icon.texture; });
    }
    return false;
}

// Everything an item's pixels depend on, as one number: the fields its drawing reads and the
// picture it is drawn with. A back end that paints only what changed needs every value as it
// is drawn (`exact`: an item left unpainted must match its neighbours painted anew); one that
// paints whole frames takes positions to a quarter pixel and angles to a tenth of a degree, so
// motion too small to see paints nothing. Colours count to a byte, as they are drawn. A field
// that changes what is drawn belongs here too, or its change waits for another to be shown.
uint64_t Signature(const DrawItem& d, const PreparedItem& p, bool exact) {
    auto q = [exact](float v, float steps) {
        return exact ? static_cast<int64_t>(BitCast<uint32_t>(v)) : static_cast<int64_t>(std::lround(v * steps));
    };
    uint64_t h = Mix(Mix(1469598103934665603ull, d.kind), d.component);
    h = Mix(Mix(Mix(Mix(h, q(p.dst.x, 4)), q(p.dst.y, 4)), q(p.dst.w, 4)), q(p.dst.h, 4));
    h = Mix(Mix(Mix(Mix(Mix(h, q(d.angle, 10)), q(d.pivot.x, 256)), q(d.pivot.y, 256)), d.flip_x), d.flip_y);
    h = Mix(Mix(Mix(Mix(Mix(h, p.tex.id), p.src.x), p.src.y), p.src.w), p.src.h);
    switch (d.kind) {
        case DrawItem::Kind::Sprite: {
            auto* s = static_cast<const SpriteRenderer*>(d.component);
            h = Mix(MixText(h, s->sprite), ColourKey(s->color));
            break;
        }
        case DrawItem::Kind::Image: {
            auto* i = static_cast<const Image*>(d.component);
            h = Mix(Mix(Mix(MixText(h, i->sprite), ColourKey(i->color)), i->fill_method), i->fill_origin);
            h = Mix(Mix(Mix(h, i->fill_clockwise), q(i->EffectiveFill(), 1024)), i->preserve_aspect);
            // The shape: a pressed button's face sinks, a state may change its outline.
            const ShapeStyle& sh = i->shape;
            h = Mix(Mix(Mix(Mix(h, q(sh.offset.x, 4)), q(sh.offset.y, 4)), q(sh.corner_radius, 4)),
                    q(sh.outline_width, 4));
            h = Mix(Mix(Mix(Mix(h, ColourKey(sh.outline_color)), ColourKey(sh.shadow_color)), sh.hollow), sh.pattern);
            h = Mix(Mix(h, q(sh.shadow_offset.x, 4)), q(sh.shadow_offset.y, 4));
            break;
        }
        case DrawItem::Kind::Label: {
            auto* l = static_cast<const Label*>(d.component);
            h = Mix(Mix(Mix(MixText(h, l->text), ColourKey(l->color)), q(l->StartFontSize(), 4)), l->alignment);
            h = Mix(Mix(Mix(h, l->rich_text), l->bold), l->wrap);
            h = Mix(Mix(Mix(h, p.fitted.px), q(p.fitted.origin.x, 4)), q(p.fitted.origin.y, 4));
            for (const Tex& icon : p.icons) h = Mix(h, icon.id);
            break;
        }
    }
    return h;
}

// A world sprite as the world holds it: the picture, its tint, turn and mirroring, and where it
// stands and how large it is in world units. Equal from frame to frame while only the camera
// moves.
uint64_t WorldLook(const DrawItem& d, const PreparedItem& p) {
    auto* s = static_cast<const SpriteRenderer*>(d.component);
    uint64_t h = Mix(Mix(1469598103934665603ull, d.component), p.tex.texture != nullptr);
    h = Mix(Mix(MixText(h, s->sprite), ColourKey(s->color)), d.angle);
    h = Mix(Mix(Mix(Mix(h, d.pivot), d.flip_x), d.flip_y), d.world_at);
    return Mix(h, d.world_size);
}
}  // namespace

namespace {
// A box that spans the whole canvas (to within a pixel).
bool CoversCanvas(const SDL_FRect& box, const Letterbox& lb) {
    return box.x <= lb.offset.x + 1.f && box.y <= lb.offset.y + 1.f &&
           box.x + box.w >= lb.offset.x + lb.canvas_px.x - 1.f && box.y + box.h >= lb.offset.y + lb.canvas_px.y - 1.f;
}
}  // namespace

// A world picture's texture at its box, fitted to the picture's kept part; the pixels it may
// touch, turned. The box is changed in place.
SDL_FRect SdlRenderer::PrepareSprite(size_t i, SDL_FRect& dst) {
    const DrawItem& d = items_[i];
    PreparedItem& p = impl_->prepared[i];
    auto* sr = static_cast<const SpriteRenderer*>(d.component);
    if (!sr->sprite.empty()) p.tex = Held(impl_->Art(sr->sprite, dst.w, dst.h));
    for (const std::string& other : sr->alternates) impl_->Ready(other, dst.w, dst.h);
    // Turned about the pivot of the whole picture, wherever its kept part lies.
    const glm::vec2 pivot{dst.x + d.pivot.x * dst.w, dst.y + (1.f - d.pivot.y) * dst.h};
    if (p.tex.texture) dst = impl_->Snapped(ContentBox(p.tex, dst, d.flip_x, d.flip_y));
    p.centre = {pivot.x - dst.x, pivot.y - dst.y};
    return d.angle != 0.f ? RotatedBounds(dst, pivot, -d.angle) : dst;
}

// A UI image's picture at its box (kept to its aspect where it says so), or the reach of its
// shape's offset and shadow. The box is changed in place.
SDL_FRect SdlRenderer::PrepareImage(size_t i, SDL_FRect& dst, const Letterbox& lb) {
    const DrawItem& d = items_[i];
    PreparedItem& p = impl_->prepared[i];
    auto* img = static_cast<const Image*>(d.component);
    if (!img->sprite.empty()) {
        if (img->preserve_aspect) {
            glm::vec2 n = impl_->NaturalSize(img->sprite);
            if (n.x > 0.f && n.y > 0.f) {
                float s = std::min(dst.w / n.x, dst.h / n.y);
                float w = n.x * s, h = n.y * s;
                dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
                if (impl_->keeps_output) dst = SnapEdges(dst);
            }
        }
        const bool pie = img->fill_method == FillMethod::Radial360;
        p.tex = Held(impl_->Art(img->sprite, dst.w, dst.h, pie));
        if (p.tex.texture && img->fill_method == FillMethod::None) dst = impl_->Snapped(ContentBox(p.tex, dst));
        return dst;
    } else if (!img->shape.IsPlain()) {
        // The face may sink by its offset; the shadow lies off it and is grown.
        const ShapeStyle& sh = img->shape;
        const float m = (std::abs(sh.offset.x) + std::abs(sh.offset.y) + std::abs(sh.shadow_offset.x) +
                         std::abs(sh.shadow_offset.y) + 3.f) *
                            lb.scale +
                        1.f;
        return {dst.x - m, dst.y - m, dst.w + 2.f * m, dst.h + 2.f * m};
    }
    return dst;
}

// A label's text fitted to its box, and its inline icons; the pixels its words may touch.
SDL_FRect SdlRenderer::PrepareLabel(size_t i, const SDL_FRect& dst, const Letterbox& lb) {
    const DrawItem& d = items_[i];
    PreparedItem& p = impl_->prepared[i];
    auto* label = static_cast<const Label*>(d.component);
    p.fitted = FitLabel(*label, {dst.w, dst.h}, lb.scale, impl_->metrics);
    // A word wider than its box stays whole, so text may reach past the box.
    float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    for (const PlacedPiece& piece : p.fitted.layout.pieces) {
        const float ax = dst.x + p.fitted.origin.x + piece.position.x,
                    ay = dst.y + p.fitted.origin.y + piece.position.y, pad = 0.5f * piece.size.y + 2.f;
        x0 = std::min(x0, ax - pad), y0 = std::min(y0, ay - pad);
        x1 = std::max(x1, ax + piece.size.x + pad), y1 = std::max(y1, ay + piece.size.y + pad);
        const Tex* icon = nullptr;
        if (piece.kind == RunKind::Sprite) {
            const std::string& path = SpriteTable::Path(piece.sprite);
            if (!path.empty()) icon = impl_->Art(path, piece.size.x, piece.size.y);
        }
        p.icons.push_back(Held(icon));
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Resolves every item of the draw list: where it lands in pixels, the picture it is drawn
// with (rasterising what is needed), the pixels it may touch and its signature.
void SdlRenderer::PrepareItems() {
    Letterbox lb = CurrentLetterbox();
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &out_w, &out_h);
    impl_->output = {0, 0, out_w, out_h};
    ++impl_->frame;
    impl_->art.DestroyRetired();
    impl_->text.DestroyRetired();
    // A box not drawn in the frame before has stopped settling.
    std::erase_if(impl_->settling, [&](const auto& e) { return e.second.last + 1 < impl_->frame; });
    impl_->prepared.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& d = items_[i];
        PreparedItem& p = impl_->prepared[i];
        Rect pr = lb.ToPixelRect(d.rect);
        SDL_FRect dst{pr.x, pr.y, pr.width, pr.height};
        // The software renderer blits whole pixels: rounding each edge (not the size) keeps
        // pictures that meet (wallpaper tiles) meeting, with no seam between them. An output
        // painted in places is drawn on whole pixels too, so what a frame leaves unpainted is
        // exactly what it would have drawn there (and a slow sway repaints at each pixel it
        // crosses, not at every frame).
        if (impl_->keeps_output) dst = SnapEdges(dst);
        p.tex = {};
        p.icons.clear();
        SDL_FRect reach = dst;  // every pixel the item may touch
        switch (d.kind) {
            case DrawItem::Kind::Sprite:
                reach = PrepareSprite(i, dst);
                break;
            case DrawItem::Kind::Image:
                reach = PrepareImage(i, dst, lb);
                break;
            case DrawItem::Kind::Label:
                reach = PrepareLabel(i, dst, lb);
                break;
        }
        p.bleeds = d.kind == DrawItem::Kind::Sprite;
        if (d.kind == DrawItem::Kind::Image && !p.tex.texture && CoversCanvas(dst, lb)) {
            auto* img = static_cast<const Image*>(d.component);
            if (img->sprite.empty() && img->shape.IsPlain() && img->fill_method == FillMethod::None) {
                dst.y = std::min(dst.y, 0.f);
                dst.h = std::max(dst.y + dst.h, static_cast<float>(out_h)) - dst.y;
                reach = dst;
                p.bleeds = true;
            }
        }
        p.src = {};
        if (impl_->software && p.tex.texture && p.tex.w > 0 && p.tex.h > 0) {
            const bool plain = d.kind == DrawItem::Kind::Sprite
                                   ? d.angle == 0.f && !d.flip_x && !d.flip_y
                                   : d.kind == DrawItem::Kind::Image &&
                                         static_cast<const Image*>(d.component)->fill_method == FillMethod::None;
            if (plain) CropToOutput(p.tex, dst, p.src, out_w, out_h);
        }
        p.dst = dst;
        p.clip_exact = ClipExact(d, p);
        // Linear filtering and the edge rounding reach a pixel further.
        p.bounds = {static_cast<int>(std::floor(reach.x)) - 2, static_cast<int>(std::floor(reach.y)) - 2,
                    static_cast<int>(std::ceil(reach.w)) + 5, static_cast<int>(std::ceil(reach.h)) + 5};
        p.signature = Signature(d, p, impl_->keeps_output);
        p.world_look = d.kind == DrawItem::Kind::Sprite ? WorldLook(d, p) : 0;
    }
}

void SdlRenderer::DrawPrepared(size_t i, const Letterbox& lb) {
    // Wholly outside the window (a set's side walls while the camera looks at its middle):
    // nothing to draw, and SDL's software renderer would scale the whole picture into a scratch
    // surface before clipping all of it away.
    if (!SDL_HasIntersection(&impl_->prepared[i].bounds, &impl_->output)) return;
    switch (items_[i].kind) {
        case DrawItem::Kind::Sprite:
            return DrawSprite(i);
        case DrawItem::Kind::Image:
            return DrawImage(i, lb);
        case DrawItem::Kind::Label:
            return DrawLabel(i);
    }
}

// A world picture: its texture turned and flipped about its pivot, or its colour where it has none.
void SdlRenderer::DrawSprite(size_t i) {
    SDL_Renderer* r = impl_->renderer;
    const DrawItem& d = items_[i];
    const PreparedItem& p = impl_->prepared[i];
    SDL_FRect dst = p.dst;
    const Tex* t = p.tex.texture ? &p.tex : nullptr;
    auto* sr = static_cast<const SpriteRenderer*>(d.component);
    if (!t) {
        impl_->FillRect(dst, sr->sprite.empty() ? sr->color : kMissingArt);
        return;
    }
    // A turned picture is drawn from a turned copy with clear corners: always blended.
    SetTint(t->texture, sr->color, t->opaque && d.angle == 0.f);
    if (p.src.w > 0 || (impl_->strip && d.angle == 0.f && !d.flip_x && !d.flip_y)) {
        // Cut to what shows, so neither turned nor flipped.
        SDL_Rect src = p.src;
        if (impl_->strip && !CropToArea(*t, dst, src, *impl_->strip)) return;
        SDL_RenderCopyF(r, t->texture, src.w > 0 ? &src : nullptr, &dst);
        return;
    }
    SDL_FPoint centre = p.centre;
    SDL_RenderCopyExF(
        r, t->texture, nullptr, &dst, -d.angle, &centre,
        static_cast<SDL_RendererFlip>((d.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (d.flip_y ? SDL_FLIP_VERTICAL : 0)));
}

// A UI image: a picture, a shape or a fill, filled in part (a bar, a pie) where it says so.
void SdlRenderer::DrawImage(size_t i, const Letterbox& lb) {
    SDL_Renderer* r = impl_->renderer;
    const DrawItem& d = items_[i];
    const PreparedItem& p = impl_->prepared[i];
    SDL_FRect dst = p.dst;
    const Tex* t = p.tex.texture ? &p.tex : nullptr;
    auto* img = static_cast<const Image*>(d.component);
    glm::vec4 color = img->color;
    if (!img->sprite.empty() && !t) color = kMissingArt;
    float amount = img->EffectiveFill();
    if (img->fill_method == FillMethod::Radial360) {
        impl_->Radial(dst, t ? t->texture : nullptr, color, amount, img->fill_origin, img->fill_clockwise);
        return;
    }
    SDL_Rect crop{};
    if (img->fill_method == FillMethod::Horizontal) {
        if (amount <= 0.f) return;
        // The shown span of the whole picture, in its texels, then the kept part of it.
        const bool from_right = img->fill_origin == kFillRight;
        const int fw = t && t->full_w > 0 ? t->full_w : t ? t->w : 1, fh = t && t->full_h > 0 ? t->full_h : 1;
        const int ox = t && t->full_w > 0 ? t->ox : 0, oy = t && t->full_h > 0 ? t->oy : 0;
        const float span = static_cast<float>(fw) * std::min(amount, 1.f);
        float u0 = from_right ? static_cast<float>(fw) - span : 0.f, u1 = u0 + span;
        if (t) u0 = std::max(u0, static_cast<float>(ox)), u1 = std::min(u1, static_cast<float>(ox + t->w));
        if (u1 <= u0) return;
        const float sx = dst.w / static_cast<float>(fw);
        SDL_FRect shown{dst.x + u0 * sx, dst.y, (u1 - u0) * sx, dst.h};
        if (t) {
            const float sy = dst.h / static_cast<float>(fh);
            shown.y = dst.y + static_cast<float>(oy) * sy, shown.h = static_cast<float>(t->h) * sy;
            crop = {static_cast<int>(std::lround(u0)) - ox, 0, std::max(1, static_cast<int>(std::lround(u1 - u0))),
                    t->h};
        }
        dst = shown;
    }
    if (!t) {
        if (img->sprite.empty() && !img->shape.IsPlain())
            impl_->Shape(dst, img->shape, color, lb.scale);
        else
            impl_->FillRect(dst, color);
        return;
    }
    SetTint(t->texture, color, t->opaque);
    SDL_Rect src = p.src;
    if (impl_->strip && img->fill_method == FillMethod::None && !CropToArea(*t, dst, src, *impl_->strip)) return;
    const SDL_Rect* part = img->fill_method == FillMethod::Horizontal ? &crop : src.w > 0 ? &src : nullptr;
    SDL_RenderCopyF(r, t->texture, part, &dst);
}

// A label: each laid-out piece of its text, and its inline icons.
void SdlRenderer::DrawLabel(size_t i) {
    SDL_Renderer* r = impl_->renderer;
    const DrawItem& d = items_[i];
    const PreparedItem& p = impl_->prepared[i];
    const SDL_FRect dst = p.dst;
    auto* label = static_cast<const Label*>(d.component);
    const FittedText& fitted = p.fitted;
    for (size_t k = 0; k < fitted.layout.pieces.size(); ++k) {
        const PlacedPiece& piece = fitted.layout.pieces[k];
        SDL_FRect at{dst.x + fitted.origin.x + piece.position.x, dst.y + fitted.origin.y + piece.position.y, 0.f, 0.f};
        if (piece.kind == RunKind::Sprite) {
            at.w = piece.size.x;
            at.h = piece.size.y;
            const Tex* icon = p.icons[k].texture ? &p.icons[k] : nullptr;
            if (!icon) {
                if (SpriteTable::Path(piece.sprite).empty())
                    impl_->Missing("<sprite=" + std::to_string(piece.sprite) + ">", "no such inline sprite");
                impl_->FillRect(at, kMissingArt);
                continue;
            }
            // Inline icons keep their own colours; only the alpha follows the text.
            SetTint(icon->texture, {1.f, 1.f, 1.f, piece.color.a});
            at = ContentBox(*icon, at);
            SDL_RenderCopyF(r, icon->texture, nullptr, &at);
            continue;
        }
        if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
        const Tex* tt = impl_->Text(piece.text, piece.px, label->bold);
        if (!tt) continue;
        at.w = static_cast<float>(tt->w);
        at.h = static_cast<float>(tt->h);
        SetTint(tt->texture, piece.color);
        SDL_RenderCopyF(r, tt->texture, nullptr, &at);
    }
}

}  // namespace sprout
