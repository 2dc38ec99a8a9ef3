#pragma once
// The SDL back end's own state, shared by its files (nothing outside src/platform/render reads
// it): the window and renderer, the texture caches, the frame's resolved draw items and what is
// on screen. SdlRenderer.cpp opens the window; SdlDrawItems.cpp walks the draw list into
// PreparedItems and draws them; SdlPaintInPlaces.cpp decides what a frame repaints;
// SdlArtCache.cpp and SdlShapes.cpp hold the pictures, texts and shapes the items are drawn with.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/BackgroundJobs.h"
#include "platform/engine/Object.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/SdlPictures.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SdlTextureCache.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Image.h"

namespace sprout {

namespace sdl {
// The texture caches are bounded in bytes (4 per pixel): art rasterised per size and text per
// string. Over the bound the least recently drawn textures go first.
constexpr size_t kMaxArtBytes = 12u << 20;
constexpr size_t kMaxTextBytes = 2u << 20;

// FNV-1a over a value's bytes: the signatures of items and frames.
inline uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
template <typename T>
uint64_t Mix(uint64_t h, const T& v) {
    return Mix(h, &v, sizeof v);
}
inline uint64_t MixText(uint64_t h, const std::string& s) { return Mix(Mix(h, s.data(), s.size()), s.size()); }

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
    // World sprites: what the picture is and where it stands in the world, not where the camera
    // shows it (see SdlRenderer::PaintWorldMoved); 0 for everything else.
    uint64_t world_look = 0;
    bool clip_exact = true;  // painted in part, its pixels are those of a whole paint
    // Drawn past the canvas's top and bottom edges, over a screen taller than the canvas: the
    // world, and plain fills that cover the whole canvas (dimmers, curtains).
    bool bleeds = false;
};
}  // namespace sdl

using sdl::PreparedItem;
using sdl::Tex;
using sdl::TextureCache;

struct SdlRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool video_inited = false;
    FontMetrics metrics;
    TextureCache art{sdl::kMaxArtBytes};                 // path@WxH
    std::unordered_map<std::string, glm::vec2> natural;  // art path -> natural size
    std::set<std::string> missing;
    TextureCache text{sdl::kMaxTextBytes};
    uint64_t frame = 0;                                    // frames drawn, for the caches' recency
    uint64_t shown = 0;                                    // signature of the frame on screen (output size, background)
    std::vector<PreparedItem> prepared;                    // this frame's items, resolved
    SDL_Rect output{};                                     // the window's pixels, as PrepareItems saw it
    std::vector<std::pair<uint64_t, SDL_Rect>> on_screen;  // signature and bounds of each item shown
    std::vector<SDL_Rect> regions;                         // the places this frame paints
    uint64_t partial = 0;                                  // frames painted and shown in places
    uint64_t serial = 0;                                   // rasterisations made, for their ids
    SDL_Texture* backdrop = nullptr;                       // see SdlRenderer::KeepBackdrop
    int backdrop_w = 0, backdrop_h = 0;
    uint64_t backdrop_signature = 0;       // the frame signature it was painted for
    std::vector<uint64_t> backdrop_items;  // signatures of the leading items it holds
    uint64_t backdrops = 0;                // backdrops painted
    // The backdrop holds world pictures only: what each showed (PreparedItem::world_look) and the
    // camera it was painted through, so a camera blend can move and scale it.
    std::vector<uint64_t> backdrop_looks;
    CameraView backdrop_view;
    // Painting the strips a moved backdrop leaves: plain pictures are cut to the strip first
    // (the software renderer would scale each whole before clipping it to a sliver).
    const SDL_Rect* strip = nullptr;
    // What the latest frame with the world moved left as the screen held it (w 0: nothing).
    SDL_Rect moved_kept{};
    bool repaint_whole = false;  // the frame on screen moved the world: the next is painted whole
    int backdrop_growing = 0;    // frames running that more of the world held still than it holds
    uint64_t world_moved = 0;    // frames drawn with the backdrop moved for the camera
    bool dirty = true;           // draw the next frame whatever its signature
    uint64_t presented = 0;
    bool avoided_software_gl = false;
    bool software = false;  // SDL's software renderer draws
    // What was drawn stays in the output after it is shown (the software renderer's surface, the
    // page's canvas kept between frames), so a frame may paint only the places that changed.
    bool keeps_output = false;
    std::string scene;        // the active scene of the latest frame
    bool hold_sizes = false;  // the camera is blending: keep every picture at the size it has
    uint64_t rasterised = 0;  // SVG rasterisations so far
    uint64_t rasterised_in_blend = 0;
    uint64_t rasterised_in_frame = 0;  // of those, inside the frame that drew them first
    uint64_t readied_ahead = 0;        // of those, queued by ReadyAhead before they showed
    bool readying_ahead = false;       // Ready is queueing for ReadyAhead
    // Subtrees whose pictures are to be readied ahead (SdlRenderer::ReadyAhead), while they live.
    std::vector<std::pair<std::weak_ptr<const int>, const Object*>> ahead;
    struct Settling {
        uint64_t frames = 0, last = 0;
    };
    std::unordered_map<std::string, Settling> settling;  // exact boxes on their way to a copy
    uint64_t rendered = 0;                               // frames asked for
    double slowest_ms = 0.0, slowest_blend_ms = 0.0;
    std::unordered_map<int, Tex> discs;  // white anti-aliased disc per radius in pixels
    std::map<int, Tex> patterns;         // white pattern tiles by ShapeStyle::Pattern
    // A new scene's first frame waits, the screen held as it was, until its pictures arrive
    // from the background jobs (at most kMaxHoldFrames frames; see SdlRenderer::RenderFrame).
    int holding = 0;           // frames held so far for the scene (0: none)
    bool defer_first = false;  // Art queues first sightings too, counting them in `deferred`
    uint64_t deferred = 0;
    uint64_t held_frames = 0;  // frames not shown while a new scene's pictures were prepared
    // Pictures rasterised off the frame, by the key they will be held under.
    std::unordered_map<std::string, BackgroundJobs::Handle> raster_jobs;
    // One worker: it keeps up with what a level readies ahead, and more side by side only raised
    // the window's peak memory (each thread's heap holds its own rasterising scratch).
    BackgroundJobs jobs;

    ~Impl() {
        ClearTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (video_inited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The pictures and texts (SdlArtCache.cpp).
    void ClearTextures();
    void Missing(const std::string& path, const char* why);
    SDL_Surface* LoadSurface(const std::string& path, int w, int h);
    glm::vec2 NaturalSize(const std::string& path);
    const Tex* Art(const std::string& path, float w, float h, bool whole = false, bool later = false);
    Tex* Rasterise(const std::string& path, const std::string& key, int w, int h, bool whole = false);
    Tex* Upload(const std::string& path, const std::string& key, SDL_Surface* s, const SDL_Rect& keep, int w, int h,
                bool opaque);
    void RasteriseLater(const std::string& path, const std::string& key, int w, int h, bool whole);
    // Uploads what the background jobs rasterised, within the frame's budget (once a frame).
    void PumpJobs();
    const Tex* Text(const std::string& s, int px, bool bold);
    // `ahead`: for a subtree not shown yet (SdlRenderer::ReadyAhead), also while the camera blends.
    void Ready(const std::string& path, float w, float h, bool ahead = false, bool whole = false);

    // A box on whole pixels where the software renderer draws (see SnapEdges).
    SDL_FRect Snapped(const SDL_FRect& r) const { return keeps_output ? sdl::SnapEdges(r) : r; }

    // Plain fills and styled shapes (SdlShapes.cpp).
    void FillRect(const SDL_FRect& r, glm::vec4 c);
    template <typename AlphaAt>
    std::optional<Tex> WhiteTexture(int w, int h, AlphaAt alpha_at);
    const Tex* Disc(int r, int hole);
    void RoundedRect(SDL_FRect f, float radius_px, glm::vec4 c, int ring = 0);
    const Tex* PatternTile(ShapeStyle::Pattern p);
    void PatternOver(SDL_FRect f, ShapeStyle::Pattern p, float alpha);
    void Shape(SDL_FRect f, const ShapeStyle& s, glm::vec4 fill, float scale);
    void Radial(const SDL_FRect& r, SDL_Texture* tex, glm::vec4 c, float amount, int origin, bool clockwise);
};

}  // namespace sprout
