// The SDL back end's plain fills and styled shapes: rounded rects from anti-aliased disc
// corners, soft shadows, outlines, pattern tiles and the radial pie of a filling image. Called
// by SdlDrawItems.cpp when it draws an image item.
#include <algorithm>
#include <cmath>

#include "platform/render/SdlRendererImpl.h"

namespace sprout {

using namespace sdl;

void SdlRenderer::Impl::FillRect(const SDL_FRect& r, glm::vec4 c) {
    SDL_Color k = ToSdl(c);
    // A clear fill (a window's backdrop that only takes the taps) changes no pixel; an opaque
    // one is a plain fill, which the software renderer does at a fraction of a blended one's cost.
    if (k.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, k.r, k.g, k.b, k.a);
    SDL_RenderFillRectF(renderer, &r);
}

// A white w x h texture whose alpha at each pixel is alpha_at(x, y), 0 to 255.
template <typename AlphaAt>
std::optional<Tex> SdlRenderer::Impl::WhiteTexture(int w, int h, AlphaAt alpha_at) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return std::nullopt;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = (std::min<Uint32>(alpha_at(x, y), 255u) << 24) | 0x00ffffffu;
    }
    SDL_UnlockSurface(s);
    Tex t{SDL_CreateTextureFromSurface(renderer, s), w, h};
    SDL_FreeSurface(s);
    if (!t.texture) return std::nullopt;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t;
}

// A white disc of radius r pixels (a ring when `hole` > 0) whose edge pixels carry their
// coverage as alpha: the corners of rounded shapes, tinted per draw.
const Tex* SdlRenderer::Impl::Disc(int r, int hole) {
    r = std::clamp(r, 1, 512);
    hole = std::clamp(hole, 0, r - 1);
    const int key = r * 1024 + hole;
    if (auto it = discs.find(key); it != discs.end()) return &it->second;
    const float outer2 = static_cast<float>(r * r), inner2 = static_cast<float>(hole * hole);
    auto t = WhiteTexture(2 * r, 2 * r, [&](int x, int y) {
        // 4x4 samples a pixel keep the edge smooth at every size.
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f - static_cast<float>(r);
                float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f - static_cast<float>(r);
                float q = px * px + py * py;
                inside += q <= outer2 && (hole == 0 || q >= inner2) ? 1 : 0;
            }
        return static_cast<Uint32>(inside * 255 / 16);
    });
    return t ? &(discs[key] = *t) : nullptr;
}

// A rounded rect on whole pixels (no seams between its pieces): four disc quarters and
// bands. With `ring` > 0 only a border that many pixels wide is drawn.
void SdlRenderer::Impl::RoundedRect(SDL_FRect f, float radius_px, glm::vec4 c, int ring) {
    if (c.a <= 0.f || f.w <= 0.f || f.h <= 0.f) return;
    int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
    int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    auto band = [&](int x, int y, int bw, int bh) {
        if (bw > 0 && bh > 0) FillRect(SDL_FRect{float(x), float(y), float(bw), float(bh)}, c);
    };
    int r = std::min({static_cast<int>(std::lround(radius_px)), w / 2, h / 2});
    if (ring > 0 && (2 * ring >= w || 2 * ring >= h)) ring = 0;  // too small for a hole
    if (ring > 0 && r < ring) r = ring;
    const Tex* disc = r >= 1 ? Disc(r, ring > 0 ? r - ring : 0) : nullptr;
    if (disc) {
        SetTint(disc->texture, c);
        const SDL_Rect quarter[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
        const SDL_Rect at[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
        for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, disc->texture, &quarter[i], &at[i]);
    } else {
        r = 0;
    }
    if (ring > 0) {
        band(x0 + r, y0, w - 2 * r, ring);
        band(x0 + r, y1 - ring, w - 2 * r, ring);
        band(x0, y0 + r, ring, h - 2 * r);
        band(x1 - ring, y0 + r, ring, h - 2 * r);
        return;
    }
    band(x0 + r, y0, w - 2 * r, r);
    band(x0, y0 + r, w, h - 2 * r);
    band(x0 + r, y1 - r, w - 2 * r, r);
}

// A 24-pixel white tile of the pattern: diagonal stripes or a dot grid.
const Tex* SdlRenderer::Impl::PatternTile(ShapeStyle::Pattern p) {
    const int key = static_cast<int>(p);
    if (auto it = patterns.find(key); it != patterns.end()) return &it->second;
    auto t = WhiteTexture(24, 24, [p](int x, int y) -> Uint32 {
        if (p == ShapeStyle::Pattern::Stripes) return (x + y) % 12 < 5 ? 255 : 0;
        const int dx = x % 12 - 6, dy = y % 12 - 6;
        return dx * dx + dy * dy <= 8 ? 255 : 0;
    });
    return t ? &(patterns[key] = *t) : nullptr;
}

// The pattern tiled over `f` (clipped to it), in dark plum at low alpha.
void SdlRenderer::Impl::PatternOver(SDL_FRect f, ShapeStyle::Pattern p, float alpha) {
    const Tex* tile = p == ShapeStyle::Pattern::None ? nullptr : PatternTile(p);
    if (!tile || f.w < 1.f || f.h < 1.f) return;
    SDL_Rect old;
    SDL_RenderGetClipRect(renderer, &old);
    const bool had_clip = SDL_RenderIsClipEnabled(renderer);
    SDL_Rect area{static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.y)),
                  static_cast<int>(std::lround(f.w)), static_cast<int>(std::lround(f.h))};
    SDL_Rect clip = area;
    if (had_clip && !SDL_IntersectRect(&old, &area, &clip)) return;
    SDL_RenderSetClipRect(renderer, &clip);
    SetTint(tile->texture, {0x4a / 255.f, 0x3b / 255.f, 0x52 / 255.f, 0.35f * alpha});
    for (int y = area.y; y < area.y + area.h; y += tile->h)
        for (int x = area.x; x < area.x + area.w; x += tile->w) {
            SDL_Rect at{x, y, tile->w, tile->h};
            SDL_RenderCopy(renderer, tile->texture, nullptr, &at);
        }
    SDL_RenderSetClipRect(renderer, had_clip ? &old : nullptr);
}

namespace {
// Where RoundedRect(f, radius) paints its bands: the whole box but its four corner squares of
// side `r` (0: no corners), on whole pixels.
struct Bands {
    SDL_Rect box{};
    int r = 0;
};
Bands BandsOf(const SDL_FRect& f, float radius_px) {
    const int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
    const int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return {};
    return {{x0, y0, w, h}, std::max(0, std::min({static_cast<int>(std::lround(radius_px)), w / 2, h / 2}))};
}
}  // namespace

// Shadow, fill and outline of a styled plain rect; sizes in canvas units times `scale`.
void SdlRenderer::Impl::Shape(SDL_FRect f, const ShapeStyle& s, glm::vec4 fill, float scale) {
    if (fill.a <= 0.f) return;
    float radius = s.corner_radius * scale;
    SDL_FRect face{f.x + s.offset.x * scale, f.y + s.offset.y * scale, f.w, f.h};
    if (s.shadow_color.a > 0.f && !s.hollow) {
        SDL_FRect sh{f.x + s.shadow_offset.x * scale, f.y + s.shadow_offset.y * scale, f.w, f.h};
        // Two layers, the wider one fainter: a soft edge without a blur pass.
        glm::vec4 outer = s.shadow_color;
        outer.a *= 0.45f * fill.a;
        float grow = std::max(1.f, 3.f * scale);
        const SDL_FRect wide{sh.x - grow, sh.y - grow * 0.5f, sh.w + 2.f * grow, sh.h + 1.5f * grow};
        glm::vec4 inner = s.shadow_color;
        inner.a *= fill.a;
        const auto shadow = [&] {
            RoundedRect(wide, radius + grow, outer);
            RoundedRect(sh, radius, inner);
        };
        // An opaque face copies over its bands whatever lies under them: the shadow is painted
        // only round them and in the face's corners, the same pixels for a fraction of the work.
        const Bands bands = BandsOf(face, radius);
        if (ToSdl(fill).a != 255 || bands.box.w <= 2 * bands.r || bands.box.h <= 2 * bands.r) {
            shadow();
        } else {
            SDL_Rect old{};
            SDL_RenderGetClipRect(renderer, &old);
            const bool had_clip = SDL_RenderIsClipEnabled(renderer);
            const SDL_Rect& b = bands.box;
            const int r = bands.r;
            const SDL_Rect reach{static_cast<int>(std::floor(std::min(wide.x, face.x))) - 2,
                                 static_cast<int>(std::floor(std::min(wide.y, face.y))) - 2,
                                 static_cast<int>(std::ceil(std::max(wide.x + wide.w, face.x + face.w))) + 2,
                                 static_cast<int>(std::ceil(std::max(wide.y + wide.h, face.y + face.h))) + 2};
            const int x0 = std::min(reach.x, b.x), y0 = std::min(reach.y, b.y);
            const int x1 = std::max(reach.w, b.x + b.w), y1 = std::max(reach.h, b.y + b.h);
            // Round the face (above, below, left, right), then its four corner squares.
            const SDL_Rect parts[8] = {{x0, y0, x1 - x0, b.y - y0},
                                       {x0, b.y + b.h, x1 - x0, y1 - (b.y + b.h)},
                                       {x0, b.y, b.x - x0, b.h},
                                       {b.x + b.w, b.y, x1 - (b.x + b.w), b.h},
                                       {b.x, b.y, r, r},
                                       {b.x + b.w - r, b.y, r, r},
                                       {b.x, b.y + b.h - r, r, r},
                                       {b.x + b.w - r, b.y + b.h - r, r, r}};
            for (const SDL_Rect& part : parts) {
                SDL_Rect clip = part;
                if (part.w <= 0 || part.h <= 0 || (had_clip && !SDL_IntersectRect(&old, &part, &clip))) continue;
                SDL_RenderSetClipRect(renderer, &clip);
                shadow();
            }
            SDL_RenderSetClipRect(renderer, had_clip ? &old : nullptr);
        }
    }
    f = face;
    if (!s.hollow) RoundedRect(f, radius, fill);
    if (!s.hollow) PatternOver(f, s.pattern, fill.a);
    int ow = s.outline_width > 0.f ? std::max(1, static_cast<int>(std::lround(s.outline_width * scale))) : 0;
    if (ow > 0 && s.outline_color.a > 0.f) {
        glm::vec4 oc = s.outline_color;
        oc.a *= fill.a;  // fades with the shape
        RoundedRect(f, radius, oc, ow);
    }
}

// A pie from the fill origin, `amount` of a full turn, over the rect (texture optional).
void SdlRenderer::Impl::Radial(const SDL_FRect& r, SDL_Texture* tex, glm::vec4 c, float amount, int origin,
                               bool clockwise) {
    if (amount <= 0.f) return;
    static const float kStart[] = {180.f, 90.f, 0.f, 270.f};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = 360.f * std::min(amount, 1.f) * (clockwise ? 1.f : -1.f);
    // Edge points: the ends plus every square corner in between keep the edges straight.
    std::vector<float> angles{start};
    for (int k = 0; k < 8; ++k) {
        float corner = 45.f + 90.f * static_cast<float>(k);  // two turns cover any sweep
        float rel = clockwise ? corner - start : start - corner;
        rel = std::fmod(rel + 720.f, 360.f);
        if (rel > 0.f && rel < std::abs(sweep)) angles.push_back(clockwise ? start + rel : start - rel);
    }
    angles.push_back(start + sweep);
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return clockwise ? a < b : a > b; });
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());

    SDL_Color k = ToSdl(c);
    glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    auto vertex = [&](glm::vec2 sq) {
        SDL_Vertex v;
        v.position = {centre.x + sq.x * r.w * 0.5f, centre.y - sq.y * r.h * 0.5f};
        v.color = k;
        v.tex_coord = {0.5f + sq.x * 0.5f, 0.5f - sq.y * 0.5f};
        return v;
    };
    std::vector<SDL_Vertex> verts;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        verts.push_back(vertex({0.f, 0.f}));
        verts.push_back(vertex(SquareEdge(angles[i])));
        verts.push_back(vertex(SquareEdge(angles[i + 1])));
    }
    if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

}  // namespace sprout
