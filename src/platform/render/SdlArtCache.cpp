// The SDL back end's pictures and texts: SVG and PNG art rasterised for the box it is drawn in
// (held at the largest box and scaled, settled boxes copied exactly, nothing new while the
// camera blends) and each text string rendered once, both in byte-bounded caches. Called by
// SdlDrawItems.cpp as it resolves the draw list.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/BackgroundJobs.h"
#include "platform/engine/Log.h"
#include "platform/render/ArtPath.h"
#include "platform/render/DrawList.h"
#include "platform/render/SdlRendererImpl.h"

namespace sprout {

using namespace sdl;

namespace {
// The main thread's share of a frame for uploading pictures rasterised off the frame.
constexpr double kUploadBudgetMs = 2.0;
// A picture drawn in the same box this many frames running, outside a camera blend, gets a copy
// rasterised at exactly that box (up to this side; larger ones stay scaled).
constexpr uint64_t kSettleFrames = 30;
constexpr int kMaxSettledSide = 1024;

// Rasterising at every animated size would thrash the cache; sizes snap up to a few steps.
int Bucket(float px) {
    int v = std::max(1, static_cast<int>(std::ceil(px)));
    int step = v <= 64 ? 8 : v <= 512 ? 32 : 64;
    return std::min(4096, (v + step - 1) / step * step);
}
}  // namespace

void SdlRenderer::Impl::ClearTextures() {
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

void SdlRenderer::Impl::Missing(const std::string& path, const char* why) {
    if (missing.insert(path).second) Log::Errorf("SdlRenderer: missing art \"{}\": {}", path, why);
}

SDL_Surface* SdlRenderer::Impl::LoadSurface(const std::string& path, int w, int h) {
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

glm::vec2 SdlRenderer::Impl::NaturalSize(const std::string& path) {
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
// Only a picture's first sighting is rasterised inside the frame (it has nothing to show
// meanwhile); a larger box and a settled copy are rasterised off the frame (see
// RasteriseLater), the held picture scaled until they arrive. With `later`, not even the first
// sighting: it is queued and null returned (a picture readied before it shows); the same while
// `defer_first` is set, counting such pictures in `deferred` (a new scene's first frame).
//
// A picture is held without its transparent margins, unless `whole`.
const Tex* SdlRenderer::Impl::Art(const std::string& path, float w, float h, bool whole, bool later) {
    if (missing.count(path)) return nullptr;
    const std::string key = whole ? path + "#whole" : path;
    Tex* have = art.Find(key, frame);
    const bool queue_first = later || defer_first;  // a first sighting is rasterised off the frame
    if (!IsSvgPath(path)) {
        if (have) return have;
        if (!queue_first) return Rasterise(path, key, 0, 0, whole);
        RasteriseLater(path, key, 0, 0, whole);
        if (!later) ++deferred;
        return nullptr;
    }
    const int ew = std::max(1, static_cast<int>(std::lround(w))), eh = std::max(1, static_cast<int>(std::lround(h)));
    const std::string exact = key + "@" + std::to_string(ew) + "x" + std::to_string(eh);
    if (Tex* t = art.Find(exact, frame)) return t;
    if (have && !hold_sizes && ew <= kMaxSettledSide && eh <= kMaxSettledSide) {
        Settling& st = settling[exact];
        st.frames = st.last == frame - 1 ? st.frames + 1 : 1;
        st.last = frame;
        if (st.frames >= kSettleFrames) {
            settling.erase(exact);
            RasteriseLater(path, exact, ew, eh, whole);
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
    if (have || queue_first) {
        RasteriseLater(path, key, bw, bh, whole);
        if (!have && !later) ++deferred;
        return have;
    }
    // Queued already (readied, not yet arrived): waiting for it costs less than starting over.
    if (auto it = raster_jobs.find(key); it != raster_jobs.end()) {
        const BackgroundJobs::Handle job = it->second;
        jobs.Finish(job);
        if (Tex* t = art.Find(key, frame)) return t;
    }
    ++rasterised;
    ++rasterised_in_frame;
    if (hold_sizes) ++rasterised_in_blend;  // seen first while the camera moves
    return Rasterise(path, key, bw, bh, whole);
}

namespace {
// A picture rasterised: the surface and the part of it that is kept.
struct Raster {
    SDL_Surface* surface = nullptr;
    SDL_Rect keep{};
    bool opaque = false;  // every texel kept is fully opaque
    std::string error;    // why there is no surface
    ~Raster() {
        if (surface) SDL_FreeSurface(surface);
    }
};

// Reads and rasterises the file `full` (an SVG for a w x h box, else at its own size); any thread.
void RasteriseFile(const std::string& full, bool svg, int w, int h, bool whole, Raster& out) {
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) {
        out.error = SDL_GetError();
        return;
    }
    out.surface = svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!out.surface) {
        out.error = IMG_GetError();
        return;
    }
    out.keep = whole ? SDL_Rect{0, 0, out.surface->w, out.surface->h} : OpaquePart(out.surface);
    out.opaque = AllOpaque(out.surface, out.keep);
}
}  // namespace

// `whole`: keep the transparent margins too (a pie drawn over the picture maps it whole).
Tex* SdlRenderer::Impl::Rasterise(const std::string& path, const std::string& key, int w, int h, bool whole) {
    SDL_Surface* s = LoadSurface(path, w, h);
    if (!s) return nullptr;
    const SDL_Rect keep = whole ? SDL_Rect{0, 0, s->w, s->h} : OpaquePart(s);
    Tex* t = Upload(path, key, s, keep, w, h, AllOpaque(s, keep));
    SDL_FreeSurface(s);
    return t;
}

Tex* SdlRenderer::Impl::Upload(const std::string& path, const std::string& key, SDL_Surface* s, const SDL_Rect& keep,
                               int w, int h, bool opaque) {
    Tex t;
    t.opaque = opaque;
    t.w = keep.w, t.h = keep.h, t.full_w = s->w, t.full_h = s->h, t.ox = keep.x, t.oy = keep.y;
    if (keep.w == s->w && keep.h == s->h) {
        t.texture = SDL_CreateTextureFromSurface(renderer, s);
    } else if (SDL_Surface* part =
                   SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(s->pixels) + keep.y * s->pitch + keep.x * 4,
                                                      keep.w, keep.h, 32, s->pitch, s->format->format)) {
        t.texture = SDL_CreateTextureFromSurface(renderer, part);
        SDL_FreeSurface(part);
    }
    t.box_w = w > 0 ? w : s->w, t.box_h = h > 0 ? h : s->h;
    t.id = ++serial;
    if (!t.texture) {
        Missing(path, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return art.Add(key, t, frame);
}

// Queues `path` rasterised for `key` at w x h on the background jobs; the main thread uploads
// it in a later frame (a few a frame, see PumpJobs) and the next frame drawing it finds it.
// Nothing when one is queued for that key already.
void SdlRenderer::Impl::RasteriseLater(const std::string& path, const std::string& key, int w, int h, bool whole) {
    if (raster_jobs.count(key)) return;
    std::string full = ResolveArtPath(path);
    if (full.empty()) {
        Missing(path, "not a path below content/art");
        return;
    }
    ++rasterised;
    auto result = std::make_shared<Raster>();
    const bool svg = IsSvgPath(path);
    raster_jobs[key] = jobs.Post(
        [result, full = std::move(full), svg, w, h, whole] { RasteriseFile(full, svg, w, h, whole, *result); },
        [this, result, path, key, w, h, ahead = readying_ahead] {
            raster_jobs.erase(key);
            if (!result->surface) return Missing(path, result->error.c_str());
            // A first sighting in the meantime may have held a larger one.
            const Tex* now = art.Peek(key);
            if (now && now->box_w >= w && now->box_h >= h && key.find('@') == std::string::npos) return;
            const bool shown = now && !now->ahead;  // what it replaces is on screen
            if (Tex* t = Upload(path, key, result->surface, result->keep, w, h, result->opaque))
                t->ahead = ahead && !shown;
        });
}

void SdlRenderer::ReadyAhead(const Object& subtree) {
    if (IsOpen()) impl_->ahead.emplace_back(subtree.LifeToken(), &subtree);
}

// The subtrees asked for since, once no new scene holds the screen for its own pictures (they
// go first), at the boxes they would take in this frame's view.
void SdlRenderer::ReadyWaitingAhead() {
    if (impl_->ahead.empty() || impl_->holding > 0) return;
    std::vector<ArtAhead> wanted;
    for (const auto& [life, subtree] : impl_->ahead)
        if (!life.expired()) CollectArtAhead(*subtree, wanted);
    impl_->ahead.clear();
    const Letterbox lb = CurrentLetterbox();
    for (const ArtAhead& a : wanted) {
        const Rect px = lb.ToPixelRect(a.rect);
        float w = px.width, h = px.height;
        if (a.preserve_aspect) {
            const glm::vec2 n = impl_->NaturalSize(*a.path);
            if (n.x > 0.f && n.y > 0.f) {
                const float k = std::min(w / n.x, h / n.y);
                w = n.x * k, h = n.y * k;
            }
        }
        if (w >= 1.f && h >= 1.f) impl_->Ready(*a.path, w, h, /*ahead=*/true, a.whole);
    }
}

void SdlRenderer::Impl::PumpJobs() { jobs.Pump(kUploadBudgetMs); }

const Tex* SdlRenderer::Impl::Text(const std::string& s, int px, bool bold) {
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

// Has `path` held for a w x h box without drawing it, for an item that may switch to it: queued
// off the frame, none while the camera blends (a picture readied then would arrive mid-blend),
// unless `ahead`: the subtree is not shown yet, so nothing on screen changes when it arrives.
void SdlRenderer::Impl::Ready(const std::string& path, float w, float h, bool ahead, bool whole) {
    if (missing.count(path) || (!IsSvgPath(path) && !ahead) || (hold_sizes && !ahead)) return;
    // Kept while the item that may show it is drawn, or, readied ahead, until it is.
    const std::string key = whole ? path + "#whole" : path;
    const Tex* have = ahead ? art.Claim(key, frame) : art.Find(key, frame);
    if (have && (!IsSvgPath(path) || (have->box_w >= Bucket(w) && have->box_h >= Bucket(h)))) return;
    const uint64_t before = rasterised;
    readying_ahead = ahead;
    Art(path, w, h, whole, /*later=*/true);
    readying_ahead = false;
    if (ahead) readied_ahead += rasterised - before;
}

}  // namespace sprout
