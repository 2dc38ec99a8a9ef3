#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/engine/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ArtPath.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/SdlPictures.h"
#include "platform/render/SdlTextureCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"

namespace sprout {

using namespace sdl;

namespace {
// The texture caches are bounded in bytes (4 per pixel): art rasterised per size and text per
// string. Over the bound the least recently drawn textures go first.
constexpr size_t kMaxArtBytes = 8u << 20;
constexpr size_t kMaxTextBytes = 2u << 20;
// A picture drawn in the same box this many frames running, outside a camera blend, gets a copy
// rasterised at exactly that box (up to this side; larger ones stay scaled).
constexpr uint64_t kSettleFrames = 30;
constexpr int kMaxSettledSide = 1024;
constexpr glm::vec4 kMissingArt{1.f, 0.f, 1.f, 1.f};  // magenta: an author sees it at once

// Rasterising at every animated size would thrash the cache; sizes snap up to a few steps.
int Bucket(float px) {
    int v = std::max(1, static_cast<int>(std::ceil(px)));
    int step = v <= 64 ? 8 : v <= 512 ? 32 : 64;
    return std::min(4096, (v + step - 1) / step * step);
}

// True when a good part of `r` (a title bar's worth) lies on one of the displays.
bool OnSomeDisplay(const SDL_Rect& r) {
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&r, &bounds, &overlap) && overlap.w >= 64 &&
            overlap.h >= 32)
            return true;
    }
    return false;
}

void SetWindowIcon(SDL_Window* window, const std::string& file) {
    constexpr int kIconPixels = 128;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* icon = nullptr;
    if (rw) {
        icon = IsSvgPath(file) ? IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!icon) {
        Log::Errorf("cannot read the window icon {}: {}", file, rw ? IMG_GetError() : SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Whether the GL driver behind an accelerated SDL renderer rasterises on the CPU (no GPU):
// then SDL's own software renderer draws the same frames for a fraction of the work.
bool GlIsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::string_view(info.name).find("opengl") == std::string_view::npos) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const unsigned char* raw = get(0x1F01);  // GL_RENDERER
    if (!raw) return false;
    std::string name(reinterpret_cast<const char*>(raw));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "lavapipe"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

// Linux without a GPU device node: any GL here would rasterise in software. Knowing it up front
// spares loading a GL driver (tens of megabytes resident) only to put it aside.
bool NoGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return false;
    }
    return true;
#else
    return false;
#endif
}

uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
template <typename T>
uint64_t Mix(uint64_t h, const T& v) {
    return Mix(h, &v, sizeof v);
}
uint64_t MixText(uint64_t h, const std::string& s) { return Mix(Mix(h, s.data(), s.size()), s.size()); }

// One draw item resolved for this frame.
struct PreparedItem {
    SDL_FRect dst{};         // where it lands, pixels (snapped, fitted to its aspect)
    Tex tex{};               // its picture (sprites and images); no texture: none or missing
    SDL_Rect src{};          // the part of the picture drawn (w 0: all of it)
    FittedText fitted;       // labels: the text laid out in the box
    std::vector<Tex> icons;  // labels: the inline sprite of each piece (no texture: none)
    SDL_FPoint centre{};     // sprites: the point they turn about, from dst's corner
    SDL_Rect bounds{};       // every pixel its drawing may touch
    uint64_t signature = 0;
    bool clip_exact = true;  // painted in part, its pixels are those of a whole paint
};

// Grows the places to paint over every item from `from` on that must be painted whole and lies
// partly inside one (which may reach further items of the kind).
void GrowOverWholeItems(std::vector<SDL_Rect>& regions, const std::vector<PreparedItem>& items, size_t from,
                        const SDL_Rect& output) {
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = from; i < items.size(); ++i) {
            if (items[i].clip_exact) continue;
            SDL_Rect b;
            if (!SDL_IntersectRect(&items[i].bounds, &output, &b)) continue;
            bool touches = false, inside = false;
            for (const SDL_Rect& r : regions) {
                SDL_Rect both;
                if (!SDL_IntersectRect(&b, &r, &both)) continue;
                touches = true;
                inside = inside || SDL_RectEquals(&both, &b);
            }
            if (!touches || inside) continue;
            AddRegion(regions, b, output);
            grew = true;
        }
    }
}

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
        return exact ? static_cast<int64_t>(std::bit_cast<uint32_t>(v)) : static_cast<int64_t>(std::lround(v * steps));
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
}  // namespace

struct SdlRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool video_inited = false;
    FontMetrics metrics;
    TextureCache art{kMaxArtBytes};                      // path@WxH
    std::unordered_map<std::string, glm::vec2> natural;  // art path -> natural size
    std::set<std::string> missing;
    TextureCache text{kMaxTextBytes};
    uint64_t frame = 0;                                    // frames drawn, for the caches' recency
    uint64_t shown = 0;                                    // signature of the frame on screen (output size, background)
    std::vector<PreparedItem> prepared;                    // this frame's items, resolved
    std::vector<std::pair<uint64_t, SDL_Rect>> on_screen;  // signature and bounds of each item shown
    std::vector<SDL_Rect> regions;                         // the places this frame paints
    uint64_t partial = 0;                                  // frames painted and shown in places
    uint64_t serial = 0;                                   // rasterisations made, for their ids
    SDL_Texture* backdrop = nullptr;                       // see SdlRenderer::KeepBackdrop
    int backdrop_w = 0, backdrop_h = 0;
    uint64_t backdrop_signature = 0;       // the frame signature it was painted for
    std::vector<uint64_t> backdrop_items;  // signatures of the leading items it holds
    uint64_t backdrops = 0;                // backdrops painted
    bool dirty = true;                     // draw the next frame whatever its signature
    uint64_t presented = 0;
    bool avoided_software_gl = false;
    bool software = false;    // SDL's software renderer draws
    std::string scene;        // the active scene of the latest frame
    bool hold_sizes = false;  // the camera is blending: keep every picture at the size it has
    uint64_t rasterised = 0;  // SVG rasterisations so far
    uint64_t rasterised_in_blend = 0;
    uint64_t readied = 0;  // the frame a picture was last readied in
    struct Settling {
        uint64_t frames = 0, last = 0;
    };
    std::unordered_map<std::string, Settling> settling;  // exact boxes on their way to a copy
    uint64_t rendered = 0;                               // frames asked for
    double slowest_ms = 0.0, slowest_blend_ms = 0.0;
    std::unordered_map<int, Tex> discs;  // white anti-aliased disc per radius in pixels
    std::map<int, Tex> patterns;         // white pattern tiles by ShapeStyle::Pattern

    ~Impl() {
        ClearTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (video_inited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void ClearTextures() {
        if (backdrop) SDL_DestroyTexture(backdrop);
        backdrop = nullptr;
        backdrop_items.clear();
        art.Clear();
        text.Clear();
        for (auto& [k, t] : discs) SDL_DestroyTexture(t.texture);
        for (auto& [k, t] : patterns) SDL_DestroyTexture(t.texture);
        discs.clear();
        patterns.clear();
    }

    void Missing(const std::string& path, const char* why) {
        if (missing.insert(path).second) Log::Errorf("SdlRenderer: missing art \"{}\": {}", path, why);
    }

    SDL_Surface* LoadSurface(const std::string& path, int w, int h) {
        std::string full = ResolveArtPath(path);
        if (full.empty()) {
            Missing(path, "not a path below content/art");
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
        if (!rw) {
            Missing(path, SDL_GetError());
            return nullptr;
        }
        SDL_Surface* s = IsSvgPath(path) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
        if (!s) Missing(path, IMG_GetError());
        return s;
    }

    glm::vec2 NaturalSize(const std::string& path) {
        if (auto it = natural.find(path); it != natural.end()) return it->second;
        glm::vec2 size{0.f};
        // An SVG says its size in its opening tag; rasterising it whole only to learn that cost
        // a shop's worth of icons a visible hitch.
        if (IsSvgPath(path)) {
            if (const std::string full = ResolveArtPath(path); !full.empty()) size = SvgSize(full);
            if (size.x > 0.f && size.y > 0.f) return natural[path] = size;
        }
        if (SDL_Surface* s = LoadSurface(path, 0, 0)) {
            size = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
        natural[path] = size;
        return size;
    }

    // The picture for a w x h pixel box (PNG: as it is); null when missing.
    //
    // An SVG is held once at the largest box it has been drawn in and scaled for other boxes, so
    // a zooming camera or a growing animation does not rasterise it per size. A box the picture
    // keeps for kSettleFrames frames running (it is not animating) gets a copy at exactly that
    // size, drawn pixel for pixel: scaled pictures lose their edges (tiles show seams). While
    // the camera blends nothing held is rasterised again (it would be a visible hitch in a
    // moving frame); a larger box waits until the blend is over.
    //
    // A picture is held without its transparent margins, unless `whole`.
    const Tex* Art(const std::string& path, float w, float h, bool whole = false) {
        if (missing.count(path)) return nullptr;
        const std::string key = whole ? path + "#whole" : path;
        Tex* have = art.Find(key, frame);
        if (!IsSvgPath(path)) {
            if (have) return have;
            return Rasterise(path, key, 0, 0, whole);
        }
        const int ew = std::max(1, static_cast<int>(std::lround(w))),
                  eh = std::max(1, static_cast<int>(std::lround(h)));
        const std::string exact = key + "@" + std::to_string(ew) + "x" + std::to_string(eh);
        if (Tex* t = art.Find(exact, frame)) return t;
        if (have && !hold_sizes && ew <= kMaxSettledSide && eh <= kMaxSettledSide) {
            Settling& st = settling[exact];
            st.frames = st.last == frame - 1 ? st.frames + 1 : 1;
            st.last = frame;
            if (st.frames >= kSettleFrames) {
                settling.erase(exact);
                ++rasterised;
                if (Tex* t = Rasterise(path, exact, ew, eh, whole)) return t;
            }
        }
        int bw = Bucket(w), bh = Bucket(h);
        if (have && (hold_sizes || (have->box_w >= bw && have->box_h >= bh))) return have;
        if (have) {
            // Growing: go half as large again at once, so a picture that keeps growing (a pop-in,
            // a zoom) is rasterised a few times, not at every step.
            const float grow = std::max({1.5f, static_cast<float>(bw) / static_cast<float>(have->box_w),
                                         static_cast<float>(bh) / static_cast<float>(have->box_h)});
            bw = std::min(4096, static_cast<int>(std::ceil(static_cast<float>(have->box_w) * grow)));
            bh = std::min(4096, static_cast<int>(std::ceil(static_cast<float>(have->box_h) * grow)));
        }
        // A picture larger than the whole window (a close-up of the world) is rasterised at most
        // at the window's area and scaled up: only part of it can be seen at once.
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const double area = static_cast<double>(bw) * bh, most = std::max(1.0, static_cast<double>(ow) * oh);
        if (area > most) {
            const double k = std::sqrt(most / area);
            bw = std::max(1, static_cast<int>(bw * k)), bh = std::max(1, static_cast<int>(bh * k));
            // Held at the window's area already: that is as large as it gets.
            if (have && static_cast<double>(have->box_w) * have->box_h >= 0.95 * most) return have;
        }
        ++rasterised;
        if (hold_sizes) ++rasterised_in_blend;  // seen first while the camera moves
        return Rasterise(path, key, bw, bh, whole);
    }

    // `whole`: keep the transparent margins too (a pie drawn over the picture maps it whole).
    Tex* Rasterise(const std::string& path, const std::string& key, int w, int h, bool whole = false) {
        SDL_Surface* s = LoadSurface(path, w, h);
        if (!s) return nullptr;
        const SDL_Rect keep = whole ? SDL_Rect{0, 0, s->w, s->h} : OpaquePart(s);
        Tex t;
        t.w = keep.w, t.h = keep.h, t.full_w = s->w, t.full_h = s->h, t.ox = keep.x, t.oy = keep.y;
        if (keep.w == s->w && keep.h == s->h) {
            t.texture = SDL_CreateTextureFromSurface(renderer, s);
        } else if (SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
                       static_cast<Uint8*>(s->pixels) + keep.y * s->pitch + keep.x * 4, keep.w, keep.h, 32, s->pitch,
                       s->format->format)) {
            t.texture = SDL_CreateTextureFromSurface(renderer, part);
            SDL_FreeSurface(part);
        }
        t.box_w = w > 0 ? w : s->w, t.box_h = h > 0 ? h : s->h;
        t.id = ++serial;
        SDL_FreeSurface(s);
        if (!t.texture) {
            Missing(path, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        return art.Add(key, t, frame);
    }

    const Tex* Text(const std::string& s, int px, bool bold) {
        std::string key = std::to_string(px) + (bold ? "b|" : "|") + s;
        if (Tex* t = text.Find(key, frame)) return t;
        TTF_Font* f = metrics.Font(px, bold);
        if (!f) return nullptr;
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surf) return nullptr;
        Tex t{SDL_CreateTextureFromSurface(renderer, surf), surf->w, surf->h};
        SDL_FreeSurface(surf);
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        return text.Add(key, t, frame);
    }

    // Has `path` held for a w x h box without drawing it, for an item that may switch to it: at
    // most one such rasterisation a frame, none while the camera blends (it is the hitch this
    // spares the blend that shows the picture first).
    void Ready(const std::string& path, float w, float h) {
        if (missing.count(path) || !IsSvgPath(path)) return;
        const Tex* have = art.Find(path, frame);  // kept while the item that may show it is drawn
        if (have && have->box_w >= Bucket(w) && have->box_h >= Bucket(h)) return;
        if (hold_sizes || readied == frame) return;
        readied = frame;
        Art(path, w, h);
    }

    // A box on whole pixels where the software renderer draws (see SnapEdges).
    SDL_FRect Snapped(const SDL_FRect& r) const { return software ? SnapEdges(r) : r; }

    void FillRect(const SDL_FRect& r, glm::vec4 c) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_Color k = ToSdl(c);
        SDL_SetRenderDrawColor(renderer, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(renderer, &r);
    }

    // A white w x h texture whose alpha at each pixel is alpha_at(x, y), 0 to 255.
    template <typename AlphaAt>
    std::optional<Tex> WhiteTexture(int w, int h, AlphaAt alpha_at) {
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
    const Tex* Disc(int r, int hole) {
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
    void RoundedRect(SDL_FRect f, float radius_px, glm::vec4 c, int ring = 0) {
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
    const Tex* PatternTile(ShapeStyle::Pattern p) {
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
    void PatternOver(SDL_FRect f, ShapeStyle::Pattern p, float alpha) {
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

    // Shadow, fill and outline of a styled plain rect; sizes in canvas units times `scale`.
    void Shape(SDL_FRect f, const ShapeStyle& s, glm::vec4 fill, float scale) {
        if (fill.a <= 0.f) return;
        float radius = s.corner_radius * scale;
        if (s.shadow_color.a > 0.f && !s.hollow) {
            SDL_FRect sh{f.x + s.shadow_offset.x * scale, f.y + s.shadow_offset.y * scale, f.w, f.h};
            // Two layers, the wider one fainter: a soft edge without a blur pass.
            glm::vec4 outer = s.shadow_color;
            outer.a *= 0.45f * fill.a;
            float grow = std::max(1.f, 3.f * scale);
            RoundedRect({sh.x - grow, sh.y - grow * 0.5f, sh.w + 2.f * grow, sh.h + 1.5f * grow}, radius + grow, outer);
            glm::vec4 inner = s.shadow_color;
            inner.a *= fill.a;
            RoundedRect(sh, radius, inner);
        }
        f.x += s.offset.x * scale;
        f.y += s.offset.y * scale;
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
    void Radial(const SDL_FRect& r, SDL_Texture* tex, glm::vec4 c, float amount, int origin, bool clockwise) {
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
};

SdlRenderer::SdlRenderer() : impl_(std::make_unique<Impl>()) {}
SdlRenderer::~SdlRenderer() {
    if (impl_->rendered > 0)
        Log::Infof(
            "renderer: {} frames, {} presented ({} in places, {} backdrops), {} pictures rasterised ({} while the "
            "camera blended), slowest frame {:.1f} ms ({:.1f} ms while the camera blended), textures {:.1f} MB",
            impl_->rendered, impl_->presented, impl_->partial, impl_->backdrops, impl_->rasterised,
            impl_->rasterised_in_blend, impl_->slowest_ms, impl_->slowest_blend_ms,
            static_cast<double>(CachedTextureBytes()) / (1024.0 * 1024.0));
    Uninstall();
    impl_.reset();
}

bool SdlRenderer::Open(const SdlWindowOptions& o, std::string& error) {
    if (IsOpen()) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    impl_->video_inited = true;
    IMG_Init(IMG_INIT_PNG);
    // Offscreen frames (tests, CI screenshots) use the software renderer on the driver's own
    // framebuffer: the same pixels on every machine, and no GL stack to start.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool offscreen = driver && std::string_view(driver) == "offscreen";
    // Without a GPU, SDL's software renderer on a plain framebuffer (see NoGpuDevice and
    // GlIsSoftware). SPROUT_RENDERER=accelerated keeps a GL renderer anyway; =software forces
    // the light one.
    const char* choice = std::getenv("SPROUT_RENDERER");
    const std::string_view want = choice ? choice : "";
    const bool light = !offscreen && (want == "software" || (want != "accelerated" && NoGpuDevice()));
    if (offscreen || light) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl_->avoided_software_gl = light && want != "software";
    glm::ivec2 at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    if (o.position && OnSomeDisplay(SDL_Rect{o.position->x, o.position->y, o.width, o.height})) at = *o.position;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                   (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    impl_->window = SDL_CreateWindow(o.title.c_str(), at.x, at.y, o.width, o.height, flags);
    if (!impl_->window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    if (!o.icon.empty()) SetWindowIcon(impl_->window, o.icon);
    if (!offscreen && !light)
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A GL that rasterises on the CPU costs several times what SDL's software renderer does for
    // these frames: start over on a plain window with framebuffer acceleration off.
    if (impl_->renderer && want != "accelerated" && GlIsSoftware(impl_->renderer)) {
        SDL_DestroyRenderer(impl_->renderer);
        impl_->renderer = nullptr;
        SDL_DestroyWindow(impl_->window);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl_->window =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!impl_->window) {
            error = std::string("SDL window: ") + SDL_GetError();
            return false;
        }
        impl_->avoided_software_gl = true;
    }
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) {
        error = std::string("SDL renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl_->software = BackendName() == "software";
    Log::Infof("renderer: {}{}", BackendName(),
               impl_->avoided_software_gl ? " (the GL here rasterises in software)" : "");
    return true;
}

bool SdlRenderer::IsOpen() const { return impl_->renderer != nullptr; }
SDL_Window* SdlRenderer::window() const { return impl_->window; }
SDL_Renderer* SdlRenderer::sdl_renderer() const { return impl_->renderer; }
size_t SdlRenderer::CachedTextures() const { return impl_->art.Size() + impl_->text.Size(); }
size_t SdlRenderer::CachedTextureBytes() const { return impl_->art.Bytes() + impl_->text.Bytes(); }
uint64_t SdlRenderer::PresentedFrames() const { return impl_->presented; }
uint64_t SdlRenderer::FramesShownInPlaces() const { return impl_->partial; }
uint64_t SdlRenderer::RasterisedWhileBlending() const { return impl_->rasterised_in_blend; }
uint64_t SdlRenderer::Rasterisations() const { return impl_->rasterised; }
void SdlRenderer::Invalidate() { impl_->dirty = true; }
bool SdlRenderer::AvoidedSoftwareGl() const { return impl_->avoided_software_gl; }
std::string SdlRenderer::BackendName() const {
    SDL_RendererInfo info;
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "none";
    return info.name;
}

Letterbox SdlRenderer::CurrentLetterbox() const {
    int w = static_cast<int>(Canvas::kReferenceWidth / 2), h = static_cast<int>(Canvas::kReferenceHeight / 2);
    if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return Letterbox::Fit(w, h);
}

glm::vec2 SdlRenderer::WindowToCanvas(glm::vec2 p) const {
    // High-DPI windows report the mouse in window points, not output pixels.
    if (impl_->window && impl_->renderer) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(impl_->window, &ww, &wh);
        SDL_GetRendererOutputSize(impl_->renderer, &ow, &oh);
        if (ww > 0 && wh > 0) p *= glm::vec2(static_cast<float>(ow) / ww, static_cast<float>(oh) / wh);
    }
    return CurrentLetterbox().ToCanvas(p);
}

void SdlRenderer::DrawFrame(const Engine& engine) {
    BuildDrawList(engine, items_);
    PrepareItems();
    Paint(0, items_.size(), nullptr, true);
}

// Paints inside `region` (null: the whole output) the letterbox's black bars and the canvas
// background when `base`, then the items [from, to) of the prepared draw list that touch it.
void SdlRenderer::Paint(size_t from, size_t to, const SDL_Rect* region, bool base) {
    SDL_Renderer* r = impl_->renderer;
    const Letterbox lb = CurrentLetterbox();
    const SDL_Rect canvas{static_cast<int>(std::lround(lb.offset.x)), static_cast<int>(std::lround(lb.offset.y)),
                          static_cast<int>(std::lround(lb.canvas_px.x)), static_cast<int>(std::lround(lb.canvas_px.y))};
    SDL_Rect clip = canvas;
    if (region && !SDL_IntersectRect(region, &canvas, &clip)) clip = {0, 0, 0, 0};
    if (base) {
        SDL_RenderSetClipRect(r, region);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        if (region)
            SDL_RenderFillRect(r, region);
        else
            SDL_RenderClear(r);
    }
    if (clip.w > 0 && clip.h > 0) {
        SDL_RenderSetClipRect(r, &clip);
        if (base) impl_->FillRect(SDL_FRect{lb.offset.x, lb.offset.y, lb.canvas_px.x, lb.canvas_px.y}, background);
        for (size_t i = from; i < to; ++i)
            if (!region || SDL_HasIntersection(&impl_->prepared[i].bounds, &clip)) DrawPrepared(i, lb);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

// The backdrop: the leading items of the draw list that stayed as they were, painted once into
// a texture the size of the output, so a frame where only later items move copies it instead
// of painting those layers again (a close-up's background is scaled up over the whole window).
// True when it holds the leading items of this frame, made or kept.
bool SdlRenderer::KeepBackdrop(size_t steady, uint64_t frame_signature, int out_w, int out_h) {
    Impl& m = *impl_;
    const auto held_still = [&] {
        if (!m.backdrop || m.backdrop_items.empty() || m.backdrop_signature != frame_signature ||
            m.backdrop_items.size() > items_.size())
            return false;
        for (size_t i = 0; i < m.backdrop_items.size(); ++i)
            if (m.backdrop_items[i] != m.prepared[i].signature) return false;
        return true;
    };
    if (held_still()) return true;
    m.backdrop_items.clear();
    // Only layers that did not change since the frame before are worth keeping: a backdrop
    // that moves every frame (a camera blend) would be painted twice a frame for nothing.
    if (steady == 0 || steady >= items_.size()) return false;
    if (!m.backdrop || m.backdrop_w != out_w || m.backdrop_h != out_h) {
        if (m.backdrop) SDL_DestroyTexture(m.backdrop);
        Uint32 format = SDL_GetWindowPixelFormat(m.window);
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        m.backdrop = SDL_CreateTexture(m.renderer, format, SDL_TEXTUREACCESS_TARGET, out_w, out_h);
        if (!m.backdrop) return false;
        SDL_SetTextureBlendMode(m.backdrop, SDL_BLENDMODE_NONE);
        m.backdrop_w = out_w, m.backdrop_h = out_h;
    }
    if (SDL_SetRenderTarget(m.renderer, m.backdrop) != 0) return false;
    Paint(0, steady, nullptr, true);
    SDL_SetRenderTarget(m.renderer, nullptr);
    m.backdrop_signature = frame_signature;
    for (size_t i = 0; i < steady; ++i) m.backdrop_items.push_back(m.prepared[i].signature);
    ++m.backdrops;
    return true;
}

// Paints the frame inside `region` (null: everywhere), from the backdrop when it holds the
// leading items.
void SdlRenderer::PaintFrame(const SDL_Rect* region, bool from_backdrop) {
    if (!from_backdrop) return Paint(0, items_.size(), region, true);
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    SDL_RenderCopy(impl_->renderer, impl_->backdrop, region, region);
    Paint(impl_->backdrop_items.size(), items_.size(), region, false);
}

// Resolves every item of the draw list: where it lands in pixels, the picture it is drawn
// with (rasterising what is needed), the pixels it may touch and its signature.
void SdlRenderer::PrepareItems() {
    Letterbox lb = CurrentLetterbox();
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &out_w, &out_h);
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
        // pictures that meet (wallpaper tiles) meeting, with no seam between them.
        if (impl_->software) dst = SnapEdges(dst);
        p.tex = {};
        p.icons.clear();
        SDL_FRect reach = dst;  // every pixel the item may touch
        switch (d.kind) {
            case DrawItem::Kind::Sprite: {
                auto* sr = static_cast<const SpriteRenderer*>(d.component);
                if (!sr->sprite.empty()) p.tex = Held(impl_->Art(sr->sprite, dst.w, dst.h));
                for (const std::string& other : sr->alternates) impl_->Ready(other, dst.w, dst.h);
                // Turned about the pivot of the whole picture, wherever its kept part lies.
                const glm::vec2 pivot{dst.x + d.pivot.x * dst.w, dst.y + (1.f - d.pivot.y) * dst.h};
                if (p.tex.texture) dst = impl_->Snapped(ContentBox(p.tex, dst, d.flip_x, d.flip_y));
                p.centre = {pivot.x - dst.x, pivot.y - dst.y};
                reach = d.angle != 0.f ? RotatedBounds(dst, pivot, -d.angle) : dst;
                break;
            }
            case DrawItem::Kind::Image: {
                auto* img = static_cast<const Image*>(d.component);
                if (!img->sprite.empty()) {
                    if (img->preserve_aspect) {
                        glm::vec2 n = impl_->NaturalSize(img->sprite);
                        if (n.x > 0.f && n.y > 0.f) {
                            float s = std::min(dst.w / n.x, dst.h / n.y);
                            float w = n.x * s, h = n.y * s;
                            dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
                            if (impl_->software) dst = SnapEdges(dst);
                        }
                    }
                    const bool pie = img->fill_method == FillMethod::Radial360;
                    p.tex = Held(impl_->Art(img->sprite, dst.w, dst.h, pie));
                    if (p.tex.texture && img->fill_method == FillMethod::None)
                        dst = impl_->Snapped(ContentBox(p.tex, dst));
                    reach = dst;
                } else if (!img->shape.IsPlain()) {
                    // The face may sink by its offset; the shadow lies off it and is grown.
                    const ShapeStyle& sh = img->shape;
                    const float m = (std::abs(sh.offset.x) + std::abs(sh.offset.y) + std::abs(sh.shadow_offset.x) +
                                     std::abs(sh.shadow_offset.y) + 3.f) *
                                        lb.scale +
                                    1.f;
                    reach = {dst.x - m, dst.y - m, dst.w + 2.f * m, dst.h + 2.f * m};
                }
                break;
            }
            case DrawItem::Kind::Label: {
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
                reach = {x0, y0, x1 - x0, y1 - y0};
                break;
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
        p.signature = Signature(d, p, impl_->software);
    }
}

void SdlRenderer::DrawPrepared(size_t i, const Letterbox& lb) {
    SDL_Renderer* r = impl_->renderer;
    const DrawItem& d = items_[i];
    const PreparedItem& p = impl_->prepared[i];
    SDL_FRect dst = p.dst;
    const Tex* t = p.tex.texture ? &p.tex : nullptr;
    switch (d.kind) {
        case DrawItem::Kind::Sprite: {
            auto* sr = static_cast<const SpriteRenderer*>(d.component);
            if (!t) {
                impl_->FillRect(dst, sr->sprite.empty() ? sr->color : kMissingArt);
                break;
            }
            SetTint(t->texture, sr->color);
            if (p.src.w > 0) {  // cut to what shows, so neither turned nor flipped
                SDL_RenderCopyF(r, t->texture, &p.src, &dst);
                break;
            }
            SDL_FPoint centre = p.centre;
            SDL_RenderCopyExF(r, t->texture, nullptr, &dst, -d.angle, &centre,
                              static_cast<SDL_RendererFlip>((d.flip_x ? SDL_FLIP_HORIZONTAL : 0) |
                                                            (d.flip_y ? SDL_FLIP_VERTICAL : 0)));
            break;
        }
        case DrawItem::Kind::Image: {
            auto* img = static_cast<const Image*>(d.component);
            glm::vec4 color = img->color;
            if (!img->sprite.empty() && !t) color = kMissingArt;
            float amount = img->EffectiveFill();
            if (img->fill_method == FillMethod::Radial360) {
                impl_->Radial(dst, t ? t->texture : nullptr, color, amount, img->fill_origin, img->fill_clockwise);
                break;
            }
            SDL_Rect crop{};
            if (img->fill_method == FillMethod::Horizontal) {
                if (amount <= 0.f) break;
                // The shown span of the whole picture, in its texels, then the kept part of it.
                const bool from_right = img->fill_origin == kFillRight;
                const int fw = t && t->full_w > 0 ? t->full_w : t ? t->w : 1, fh = t && t->full_h > 0 ? t->full_h : 1;
                const int ox = t && t->full_w > 0 ? t->ox : 0, oy = t && t->full_h > 0 ? t->oy : 0;
                const float span = static_cast<float>(fw) * std::min(amount, 1.f);
                float u0 = from_right ? static_cast<float>(fw) - span : 0.f, u1 = u0 + span;
                if (t) u0 = std::max(u0, static_cast<float>(ox)), u1 = std::min(u1, static_cast<float>(ox + t->w));
                if (u1 <= u0) break;
                const float sx = dst.w / static_cast<float>(fw);
                SDL_FRect shown{dst.x + u0 * sx, dst.y, (u1 - u0) * sx, dst.h};
                if (t) {
                    const float sy = dst.h / static_cast<float>(fh);
                    shown.y = dst.y + static_cast<float>(oy) * sy, shown.h = static_cast<float>(t->h) * sy;
                    crop = {static_cast<int>(std::lround(u0)) - ox, 0,
                            std::max(1, static_cast<int>(std::lround(u1 - u0))), t->h};
                }
                dst = shown;
            }
            if (!t) {
                if (img->sprite.empty() && !img->shape.IsPlain())
                    impl_->Shape(dst, img->shape, color, lb.scale);
                else
                    impl_->FillRect(dst, color);
                break;
            }
            SetTint(t->texture, color);
            const SDL_Rect* part = img->fill_method == FillMethod::Horizontal ? &crop : p.src.w > 0 ? &p.src : nullptr;
            SDL_RenderCopyF(r, t->texture, part, &dst);
            break;
        }
        case DrawItem::Kind::Label: {
            auto* label = static_cast<const Label*>(d.component);
            const FittedText& fitted = p.fitted;
            for (size_t k = 0; k < fitted.layout.pieces.size(); ++k) {
                const PlacedPiece& piece = fitted.layout.pieces[k];
                SDL_FRect at{dst.x + fitted.origin.x + piece.position.x, dst.y + fitted.origin.y + piece.position.y,
                             0.f, 0.f};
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
            break;
        }
    }
}

void SdlRenderer::RenderFrame(const Engine& engine) {
    if (!IsOpen()) {
        Count(0);
        return;
    }
    const uint64_t started = SDL_GetPerformanceCounter();
    struct Timed {
        Impl& impl;
        uint64_t started;
        ~Timed() {
            const double ms = static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
                              static_cast<double>(SDL_GetPerformanceFrequency());
            impl.slowest_ms = std::max(impl.slowest_ms, ms);
            if (impl.hold_sizes) impl.slowest_blend_ms = std::max(impl.slowest_blend_ms, ms);
            ++impl.rendered;
        }
    } timed{*impl_, started};
    if (const std::string scene = engine.ActiveSceneName(); scene != impl_->scene) {
        impl_->scene = scene;
#ifdef __GLIBC__
        // A scene was replaced behind the curtain: give the freed heap back, so a long session
        // keeps the footprint of the scene it shows, not the largest it has passed through.
        malloc_trim(0);
#endif
    }
    BuildDrawList(engine, items_);
    CameraBrain* brain = CameraBrain::Current();
    impl_->hold_sizes = brain && brain->IsBlending();
    PrepareItems();
    Count(items_.size());

    // What changed since the frame on screen: nothing (draw nothing), a few places (the
    // software renderer paints and shows only those), or the whole frame.
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &out_w, &out_h);
    uint64_t frame_signature = Mix(Mix(Mix(1469598103934665603ull, out_w), out_h), ColourKey(background));
    const auto& shown = impl_->on_screen;
    bool whole = impl_->dirty || frame_signature != impl_->shown || shown.size() != items_.size();
    // The leading items as they were on screen.
    size_t steady = 0;
    if (!whole)
        while (steady < items_.size() && shown[steady].first == impl_->prepared[steady].signature) ++steady;
    if (steady == items_.size() && !whole) return;
    std::vector<SDL_Rect>& regions = impl_->regions;
    regions.clear();
    if (!whole) {
        const SDL_Rect output{0, 0, out_w, out_h};
        for (size_t i = steady; i < items_.size(); ++i) {
            if (shown[i].first == impl_->prepared[i].signature) continue;
            AddRegion(regions, shown[i].second, output);
            AddRegion(regions, impl_->prepared[i].bounds, output);
        }
        if (regions.empty()) return;  // what changed lies outside the window
        whole = !impl_->software;
    }
    const bool from_backdrop = impl_->software && KeepBackdrop(steady, frame_signature, out_w, out_h);
    if (!whole) {
        GrowOverWholeItems(regions, impl_->prepared, from_backdrop ? impl_->backdrop_items.size() : 0,
                           SDL_Rect{0, 0, out_w, out_h});
        // Painting most of the window in pieces costs more than painting it once.
        int64_t area = 0;
        for (const SDL_Rect& r : regions) area += static_cast<int64_t>(r.w) * r.h;
        whole = area * 10 > static_cast<int64_t>(out_w) * out_h * 6;
    }
    if (whole) {
        PaintFrame(nullptr, from_backdrop);
        SDL_RenderPresent(impl_->renderer);
    } else {
        for (const SDL_Rect& region : regions) PaintFrame(&region, from_backdrop);
        // The software renderer draws straight into the window's surface: show the painted
        // places only.
        SDL_RenderFlush(impl_->renderer);
        SDL_UpdateWindowSurfaceRects(impl_->window, regions.data(), static_cast<int>(regions.size()));
        ++impl_->partial;
    }
    impl_->on_screen.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        impl_->on_screen[i] = {impl_->prepared[i].signature, impl_->prepared[i].bounds};
    impl_->shown = frame_signature;
    impl_->dirty = false;
    ++impl_->presented;
}

bool SdlRenderer::SavePng(const std::string& path) {
    if (!IsOpen() || !Engine::HasCurrent()) {
        Log::Errorf("SdlRenderer: cannot save {}: no open window", path);
        return false;
    }
    DrawFrame(Engine::Current());
    impl_->dirty = true;  // the window's surface now holds this frame, not the one shown
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Errorf("SdlRenderer: cannot save {}: {}", path, SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Errorf("SdlRenderer: cannot save {}: {}", path, SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace sprout
