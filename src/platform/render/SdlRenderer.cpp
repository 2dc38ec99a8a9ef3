// The SDL back end's window: opening it (the software renderer where no GPU is, the window's
// place and icon), mapping the mouse to the canvas, and the figures the renderer keeps. Called by
// main.cpp's window loop; the frame itself is drawn by SdlPaintInPlaces.cpp.
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ArtPath.h"
#include "platform/render/SdlRendererImpl.h"
#include "platform/services/FileIO.h"
#include "platform/ui/Canvas.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace sprout {

using namespace sdl;

namespace {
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

// In the browser: the page asks for a canvas that keeps its drawing between frames (a browser
// may clear it after each frame otherwise); whether it got one is the context's to say.
bool CanvasKeepsItsPixels() {
#if defined(__EMSCRIPTEN__)
    // JavaScript, kept from the C++ formatter (which would split its operators).
    // clang-format off
    return EM_ASM_INT({ return (typeof GLctx == "object" && GLctx.getContextAttributes().preserveDrawingBuffer) ? 1 : 0; }) != 0;
    // clang-format on
#else
    return false;
#endif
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
}  // namespace

SdlRenderer::SdlRenderer() : impl_(std::make_unique<Impl>()) {}
SdlRenderer::~SdlRenderer() {
    if (impl_->rendered > 0)
        Log::Infof(
            "renderer: {} frames, {} presented ({} in places, {} with the world moved, {} backdrops), {} pictures "
            "rasterised ({} readied "
            "ahead, {} while the camera blended, {} in the frame that showed them first), {} frames held for a new "
            "scene's pictures, slowest frame {:.1f} ms ({:.1f} ms while the camera blended), textures {:.1f} MB",
            impl_->rendered, impl_->presented, impl_->partial, impl_->world_moved, impl_->backdrops, impl_->rasterised,
            impl_->readied_ahead, impl_->rasterised_in_blend, impl_->rasterised_in_frame, impl_->held_frames,
            impl_->slowest_ms, impl_->slowest_blend_ms, static_cast<double>(CachedTextureBytes()) / (1024.0 * 1024.0));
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
    impl_->keeps_output = impl_->software || CanvasKeepsItsPixels();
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
uint64_t SdlRenderer::FramesWithWorldMoved() const { return impl_->world_moved; }
uint64_t SdlRenderer::RasterisedWhileBlending() const { return impl_->rasterised_in_blend; }
uint64_t SdlRenderer::Rasterisations() const { return impl_->rasterised; }
uint64_t SdlRenderer::RasterisedInFrame() const { return impl_->rasterised_in_frame; }
uint64_t SdlRenderer::ReadiedAhead() const { return impl_->readied_ahead; }
bool SdlRenderer::HoldingForScene() const { return impl_->holding > 0; }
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

namespace {

// An SDL stream that collects what is written to it, so a PNG is encoded in memory and reaches
// the disk in one atomic write.
SDL_RWops* MemoryWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool SdlRenderer::SavePng(const std::string& path, std::string* error) { return SaveDrawnPng(path, error, false); }
bool SdlRenderer::SavePngFromPictures(const std::string& path, std::string* error) {
    return SaveDrawnPng(path, error, true);
}

bool SdlRenderer::SaveDrawnPng(const std::string& path, std::string* error, bool from_pictures) {
    auto fail = [&](std::string why) {
        Log::Errorf("SdlRenderer: cannot save {}: {}", path, why);
        if (error) *error = std::move(why);
        return false;
    };
    if (!IsOpen() || !Engine::HasCurrent()) return fail("no open window");
    DrawFrame(Engine::Current(), from_pictures);
    impl_->dirty = true;  // the window's surface now holds this frame, not the one shown
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return fail(SDL_GetError());
    std::string png;
    SDL_RWops* out = MemoryWriter(png);
    const bool encoded =
        out && SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
        IMG_SavePNG_RW(s, out, /*freedst=*/1) == 0;
    SDL_FreeSurface(s);
    if (!encoded) return fail(SDL_GetError());
    std::string why;
    if (!WriteRegularFile(path, png, why)) return fail(why);
    return true;
}

}  // namespace sprout
