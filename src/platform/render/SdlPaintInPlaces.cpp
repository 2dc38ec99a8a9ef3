// The SDL back end's frame: what changed since the frame on screen decides whether it paints
// nothing, a few places (the software renderer shows only those) or the whole window, over a
// backdrop texture of the layers that held still. Called by the frame loop through
// Renderer::RenderFrame, and for screenshots.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/SdlRendererImpl.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/engine/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace sprout {

using namespace sdl;

namespace {
// The most frames a new scene's first frame waits for its pictures (at 60 a second, a tenth of
// a second more of the curtain).
constexpr int kMaxHoldFrames = 6;
// Frames more of the world must hold still before the backdrop is painted again to hold it.
constexpr int kBackdropGrowFrames = 30;
}  // namespace

namespace {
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
}  // namespace

void SdlRenderer::DrawFrame(const Engine& engine, bool from_pictures) {
    BuildDrawList(engine, items_);
    PrepareItems();
    // As the frame on screen was painted: a camera blend's world from the moved backdrop.
    if (from_pictures || !PaintWorldMoved(FrameSignature(), false)) Paint(0, items_.size(), nullptr, true);
}

// What the whole frame depends on besides its items: the output's size and the background.
uint64_t SdlRenderer::FrameSignature() const {
    return Mix(Mix(Mix(1469598103934665603ull, impl_->output.w), impl_->output.h), ColourKey(background));
}

// Paints inside `region` (null: the whole output) the letterbox's black bars and the canvas
// background when `base`, then the items [from, to) of the prepared draw list that touch it.
// On a screen taller than the canvas the world and the whole-canvas fills go on past its top and
// bottom edges, so a phone's screen is filled; a wide screen keeps its bars at the sides.
void SdlRenderer::Paint(size_t from, size_t to, const SDL_Rect* region, bool base) {
    SDL_Renderer* r = impl_->renderer;
    const int out_h = impl_->output.h;
    const Letterbox lb = Letterbox::Fit(impl_->output.w, out_h);
    const SDL_Rect canvas{static_cast<int>(std::lround(lb.offset.x)), static_cast<int>(std::lround(lb.offset.y)),
                          static_cast<int>(std::lround(lb.canvas_px.x)), static_cast<int>(std::lround(lb.canvas_px.y))};
    const SDL_Rect column{canvas.x, 0, canvas.w, out_h};
    SDL_Rect clip = canvas, bleed = column;
    if (region && !SDL_IntersectRect(region, &canvas, &clip)) clip = {0, 0, 0, 0};
    if (region && !SDL_IntersectRect(region, &column, &bleed)) bleed = {0, 0, 0, 0};
    if (base) {
        SDL_RenderSetClipRect(r, region);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        if (region)
            SDL_RenderFillRect(r, region);
        else
            SDL_RenderClear(r);
    }
    if (bleed.w > 0 && bleed.h > 0) {
        SDL_RenderSetClipRect(r, &bleed);
        if (base) impl_->FillRect(SDL_FRect{lb.offset.x, 0.f, lb.canvas_px.x, static_cast<float>(out_h)}, background);
        const SDL_Rect* current = &bleed;
        for (size_t i = from; i < to; ++i) {
            const bool bleeds = impl_->prepared[i].bleeds;
            const SDL_Rect& within = bleeds ? bleed : clip;
            if (within.w <= 0 || within.h <= 0) continue;
            if (region && !SDL_HasIntersection(&impl_->prepared[i].bounds, &within)) continue;
            if (current != &within) SDL_RenderSetClipRect(r, current = &within);
            DrawPrepared(i, lb);
        }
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
    // Only layers that did not change since the frame before are worth keeping: a backdrop
    // that moves every frame (a camera blend) would be painted twice a frame for nothing. It
    // holds the world's pictures only, which a camera blend moves together (PaintWorldMoved),
    // up to the first character (a picture with alternates: faces and poses that change while
    // it stands, which would end the backdrop's use in the next blend).
    size_t world = 0;
    while (world < steady && items_[world].kind == DrawItem::Kind::Sprite &&
           static_cast<const SpriteRenderer*>(items_[world].component)->alternates.empty())
        ++world;
    steady = world;
    if (held_still()) {
        // More of the world has held still for a while (the gifts shown one by one have all
        // arrived): the backdrop is painted again to hold it too.
        m.backdrop_growing = steady > m.backdrop_items.size() ? m.backdrop_growing + 1 : 0;
        if (m.backdrop_growing < kBackdropGrowFrames || steady >= items_.size()) return true;
    }
    m.backdrop_growing = 0;
    // Nothing to hold now: the backdrop stays as it was, for a camera blend to move.
    if (steady == 0 || steady >= items_.size()) return false;
    return PaintBackdrop(steady, frame_signature, out_w, out_h);
}

// Paints the leading `n` items into the backdrop through the camera as it is now.
bool SdlRenderer::PaintBackdrop(size_t n, uint64_t frame_signature, int out_w, int out_h) {
    Impl& m = *impl_;
    m.backdrop_items.clear();
    m.backdrop_looks.clear();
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
    Paint(0, n, nullptr, true);
    SDL_SetRenderTarget(m.renderer, nullptr);
    m.backdrop_signature = frame_signature;
    for (size_t i = 0; i < n; ++i) {
        m.backdrop_items.push_back(m.prepared[i].signature);
        m.backdrop_looks.push_back(m.prepared[i].world_look);
    }
    m.backdrop_view = CameraView::Current();
    ++m.backdrops;
    return true;
}

namespace {
// The parts of `column` outside `cover` (which lies inside it): at most four strips.
int Strips(const SDL_Rect& column, const SDL_Rect& cover, SDL_Rect out[4]) {
    int n = 0;
    const int top = cover.y - column.y, bottom = column.y + column.h - (cover.y + cover.h);
    const int left = cover.x - column.x, right = column.x + column.w - (cover.x + cover.w);
    if (top > 0) out[n++] = {column.x, column.y, column.w, top};
    if (bottom > 0) out[n++] = {column.x, cover.y + cover.h, column.w, bottom};
    if (left > 0) out[n++] = {column.x, cover.y, left, cover.h};
    if (right > 0) out[n++] = {cover.x + cover.w, cover.y, right, cover.h};
    return n;
}
}  // namespace

// While the camera blends, the world's pictures stand still in the world and only the camera
// moves: the backdrop, painted through the camera as it was, is moved and scaled as the camera
// is, instead of every picture of the room being drawn again each frame. Where it no longer
// reaches (the camera has moved or zoomed out past it) the pictures are painted in the strips
// it leaves; once those pass a third of the screen, or the camera has zoomed in on it, a `live`
// frame paints the backdrop anew through the camera as it is now. The items after it are drawn over it whole. False
// (nothing drawn) when the camera is not blending or the backdrop does not hold this frame's world; a screenshot's
// repaint (not `live`) draws what the frame on screen drew.
bool SdlRenderer::PaintWorldMoved(uint64_t frame_signature, bool live) {
    Impl& m = *impl_;
    const size_t n = m.backdrop_items.size();
    if (!m.keeps_output || !m.hold_sizes || !m.backdrop || n == 0 || n > items_.size() ||
        m.backdrop_signature != frame_signature)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (m.prepared[i].world_look == 0 || m.prepared[i].world_look != m.backdrop_looks[i]) return false;
    const CameraView now = CameraView::Current(), then = m.backdrop_view;
    if (now.center == then.center && now.ortho_size == then.ortho_size) return false;  // painted in places
    const int out_w = m.output.w, out_h = m.output.h;
    const Letterbox lb = Letterbox::Fit(out_w, out_h);
    // A pixel of the backdrop to where that point of the world shows now.
    const auto moved = [&](glm::vec2 px) { return lb.ToPixel(now.WorldToCanvas(then.CanvasToWorld(lb.ToCanvas(px)))); };
    const float w = static_cast<float>(out_w), h = static_cast<float>(out_h);
    const glm::vec2 a = moved({0.f, 0.f}), b = moved({w, h});
    SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    // Scaled by less than half a pixel across the screen: moved by whole pixels, not resampled.
    // Else on whole pixels too, as each picture is (the software renderer would cut the edges).
    if (std::abs(dst.w - w) < 0.5f && std::abs(dst.h - h) < 0.5f)
        dst = {std::round(dst.x), std::round(dst.y), w, h};
    else
        dst = SnapEdges(dst);
    const SDL_Rect column{static_cast<int>(std::lround(lb.offset.x)), 0, static_cast<int>(std::lround(lb.canvas_px.x)),
                          out_h};
    const auto covered = [&](const SDL_FRect& f) {
        const SDL_Rect inner{static_cast<int>(std::ceil(f.x)), static_cast<int>(std::ceil(f.y)),
                             static_cast<int>(std::floor(f.x + f.w)) - static_cast<int>(std::ceil(f.x)),
                             static_cast<int>(std::floor(f.y + f.h)) - static_cast<int>(std::ceil(f.y))};
        SDL_Rect c{};
        return SDL_IntersectRect(&inner, &column, &c) ? c : SDL_Rect{column.x, column.y, 0, 0};
    };
    SDL_Rect cover = covered(dst);
    // Enlarged, the backdrop would show blurred (and the software renderer enlarges slowly).
    if (static_cast<int64_t>(cover.w) * cover.h * 3 < static_cast<int64_t>(column.w) * column.h * 2 ||
        dst.w > w * 1.05f) {
        if (!live || !PaintBackdrop(n, frame_signature, out_w, out_h)) return false;
        dst = {0.f, 0.f, w, h};
        cover = column;
    }
    // A live frame leaves alone what an opaque panel standing still covers (the screen keeps it);
    // a screenshot's repaint leaves the same, so it shows what the window shows.
    if (live) m.moved_kept = SteadyOpaqueCore(n, frame_signature);
    SDL_Renderer* r = m.renderer;
    SDL_RenderSetClipRect(r, nullptr);
    if (column.x > 0 || column.w < out_w) {  // the bars beside the canvas
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    SDL_Rect strips[4], areas[4] = {column};
    const int k = Strips(column, cover, strips);
    const int parts = m.moved_kept.w > 0 ? Strips(column, m.moved_kept, areas) : 1;
    SDL_Rect src{0, 0, out_w, out_h};
    SDL_FRect to = dst;
    CropToOutput(Tex{m.backdrop, out_w, out_h}, to, src, out_w, out_h);
    for (int j = 0; j < parts; ++j) {
        SDL_Rect part;
        for (int i = 0; i < k; ++i) {
            if (!SDL_IntersectRect(&strips[i], &areas[j], &part)) continue;
            m.strip = &part;
            Paint(0, n, &part, true);
        }
        m.strip = nullptr;
        // Cut to the part first: the software renderer would scale the whole before clipping it.
        SDL_FRect at = to;
        SDL_Rect texels = src;
        if (SDL_IntersectRect(&cover, &areas[j], &part) &&
            CropToArea(Tex{m.backdrop, out_w, out_h}, at, texels, part)) {
            SDL_RenderSetClipRect(r, &part);
            SDL_RenderCopyF(r, m.backdrop, &texels, &at);
        }
        Paint(n, items_.size(), &areas[j], false);
    }
    return true;
}

// The inside of the largest opaque plain fill or shape after the backdrop that, with everything
// drawn over it, is as it was on screen: the window keeps those pixels. Empty when there is none
// worth leaving or the screen cannot be trusted to hold the frame shown.
SDL_Rect SdlRenderer::SteadyOpaqueCore(size_t from, uint64_t frame_signature) const {
    const Impl& m = *impl_;
    SDL_Rect best{};
    if (m.dirty || m.shown != frame_signature || m.on_screen.size() != items_.size()) return best;
    const Letterbox lb = Letterbox::Fit(m.output.w, m.output.h);
    const SDL_Rect canvas{static_cast<int>(std::lround(lb.offset.x)), static_cast<int>(std::lround(lb.offset.y)),
                          static_cast<int>(std::lround(lb.canvas_px.x)), static_cast<int>(std::lround(lb.canvas_px.y))};
    for (size_t i = from; i < items_.size(); ++i) {
        if (items_[i].kind != DrawItem::Kind::Image || m.prepared[i].signature != m.on_screen[i].first) continue;
        auto* img = static_cast<const Image*>(items_[i].component);
        if (!img->sprite.empty() || img->fill_method != FillMethod::None || Byte(img->color.a) != 255 ||
            img->shape.hollow)
            continue;
        // The face: inside its rounded corners and outline, every pixel is its own fill.
        const ShapeStyle& sh = img->shape;
        SDL_FRect f = m.prepared[i].dst;
        f.x += sh.offset.x * lb.scale, f.y += sh.offset.y * lb.scale;
        const float inset = std::ceil((sh.corner_radius + sh.outline_width) * lb.scale) + 2.f;
        const int x0 = static_cast<int>(std::ceil(f.x + inset)), y0 = static_cast<int>(std::ceil(f.y + inset));
        const SDL_Rect face{x0, y0, static_cast<int>(std::floor(f.x + f.w - inset)) - x0,
                            static_cast<int>(std::floor(f.y + f.h - inset)) - y0};
        SDL_Rect core;
        if (!SDL_IntersectRect(&face, &canvas, &core) ||
            static_cast<int64_t>(core.w) * core.h <= static_cast<int64_t>(best.w) * best.h)
            continue;
        bool still = true;
        for (size_t j = i + 1; j < items_.size() && still; ++j)
            still = m.prepared[j].signature == m.on_screen[j].first ||
                    !SDL_HasIntersection(&m.prepared[j].bounds, &core) ||
                    !SDL_HasIntersection(&m.on_screen[j].second, &core);
        if (still) best = core;
    }
    // A small one saves less than painting round it costs.
    if (static_cast<int64_t>(best.w) * best.h * 8 < static_cast<int64_t>(m.output.w) * m.output.h) return {};
    return best;
}

// Paints the frame inside `region` (null: everywhere), from the backdrop when it holds the
// leading items.
void SdlRenderer::PaintFrame(const SDL_Rect* region, bool from_backdrop) {
    if (!from_backdrop) return Paint(0, items_.size(), region, true);
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    SDL_RenderCopy(impl_->renderer, impl_->backdrop, region, region);
    Paint(impl_->backdrop_items.size(), items_.size(), region, false);
}

// The active scene changed: its first frames wait for its pictures (not at boot, where the
// first frame of all is shown as soon as it can be).
void SdlRenderer::NewScene(const std::string& scene) {
    impl_->scene = scene;
    if (impl_->presented > 0) impl_->holding = 1;
#ifdef __GLIBC__
    // A scene was replaced behind the curtain: give the freed heap back, so a long session
    // keeps the footprint of the scene it shows, not the largest it has passed through.
    malloc_trim(0);
#endif
}

// Prepares the frame's items; true when the frame is held instead. A new scene's pictures are
// rasterised off the frame while the screen keeps what it showed (the curtain that covered the
// change) for a few frames; what has not arrived by the bound is rasterised here, as before.
bool SdlRenderer::PrepareOrHold() {
    if (impl_->holding == 0) {
        PrepareItems();
        return false;
    }
    impl_->defer_first = true;
    impl_->deferred = 0;
    PrepareItems();
    impl_->defer_first = false;
    if (impl_->deferred > 0 && impl_->holding < kMaxHoldFrames) {
        ++impl_->holding;
        ++impl_->held_frames;
        return true;
    }
    if (impl_->deferred > 0) PrepareItems();
    impl_->holding = 0;
    return false;
}

// Paints and shows the frame, whole or in the places gathered in `regions`, and remembers what
// is on screen now.
void SdlRenderer::Show(bool whole, bool from_backdrop, uint64_t frame_signature) {
    std::vector<SDL_Rect>& regions = impl_->regions;
    if (whole) {
        PaintFrame(nullptr, from_backdrop);
        SDL_RenderPresent(impl_->renderer);
    } else {
        for (const SDL_Rect& region : regions) PaintFrame(&region, from_backdrop);
        if (impl_->software) {
            // The software renderer draws straight into the window's surface: show the painted
            // places only.
            SDL_RenderFlush(impl_->renderer);
            SDL_UpdateWindowSurfaceRects(impl_->window, regions.data(), static_cast<int>(regions.size()));
        } else {
            SDL_RenderPresent(impl_->renderer);  // the page shows its canvas, kept as it was around them
        }
        ++impl_->partial;
    }
    Shown(frame_signature);
    impl_->dirty = impl_->repaint_whole = false;
}

// Remembers what is on screen now.
void SdlRenderer::Shown(uint64_t frame_signature) {
    impl_->on_screen.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        impl_->on_screen[i] = {impl_->prepared[i].signature, impl_->prepared[i].bounds};
    impl_->shown = frame_signature;
    ++impl_->presented;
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
    if (const std::string scene = engine.ActiveSceneName(); scene != impl_->scene) NewScene(scene);
    BuildDrawList(engine, items_);
    CameraBrain* brain = CameraBrain::Current();
    impl_->hold_sizes = brain && brain->IsBlending();
    // Pictures rasterised off the frame arrive here, between frames (a screenshot's repaint
    // draws with what the frame on screen had).
    impl_->PumpJobs();
    Count(items_.size());
    if (PrepareOrHold()) return;
    ReadyWaitingAhead();

    // What changed since the frame on screen: nothing (draw nothing), a few places (the
    // software renderer paints and shows only those), or the whole frame.
    const int out_w = impl_->output.w, out_h = impl_->output.h;
    const uint64_t frame_signature = FrameSignature();
    if (PaintWorldMoved(frame_signature, true)) {
        SDL_RenderPresent(impl_->renderer);
        Shown(frame_signature);
        ++impl_->world_moved;
        // The screen holds resampled pictures: the frame after the blend is painted whole.
        impl_->repaint_whole = true;
        return;
    }
    const auto& shown = impl_->on_screen;
    bool whole =
        impl_->dirty || impl_->repaint_whole || frame_signature != impl_->shown || shown.size() != items_.size();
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
        whole = !impl_->keeps_output;
    }
    const bool from_backdrop = impl_->keeps_output && KeepBackdrop(steady, frame_signature, out_w, out_h);
    if (!whole) {
        GrowOverWholeItems(regions, impl_->prepared, from_backdrop ? impl_->backdrop_items.size() : 0,
                           SDL_Rect{0, 0, out_w, out_h});
        // Painting most of the window in pieces costs more than painting it once.
        int64_t area = 0;
        for (const SDL_Rect& r : regions) area += static_cast<int64_t>(r.w) * r.h;
        whole = area * 10 > static_cast<int64_t>(out_w) * out_h * 6;
    }
    Show(whole, from_backdrop, frame_signature);
}

}  // namespace sprout
