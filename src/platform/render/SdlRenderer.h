#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Letterbox.h"
#include "platform/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;
struct SDL_FRect;

namespace sprout {

struct SdlWindowOptions {
    int width = 540;  // portrait, half the reference canvas
    int height = 960;
    std::string title = "Sprout";
    bool resizable = true;
    bool hidden = false;
    std::optional<glm::ivec2> position;  // top-left on the desktop; unset, or on no display: centred
    std::string icon;                    // picture file (SVG or PNG) for the window icon; empty: none
};

// SDL2 back end: a window (or SDL's offscreen driver when SDL_VIDEODRIVER=offscreen) with
// the reference canvas letterboxed into it. SVG art is rasterised at the pixel size it is
// drawn at and cached per path and size; text comes from DejaVu Sans through SDL_ttf.
class SdlRenderer : public Renderer {
  public:
    SdlRenderer();
    ~SdlRenderer() override;
    const char* Name() const override { return "sdl"; }

    // Opens the window; false with `error` set when SDL cannot.
    bool Open(const SdlWindowOptions& options, std::string& error);
    bool IsOpen() const;

    // Draws the frame and shows it, when it differs from the frame on screen: an unchanged
    // screen costs its draw list and nothing more.
    void RenderFrame(const Engine& engine) override;
    // Queues the subtree's pictures on the background jobs at the boxes they would take now
    // (those held large enough already are left), even while the camera blends: they arrive
    // before the frame that shows them, which then draws them as held. Taken up by the next
    // frame drawn, or once a new scene's own pictures have arrived.
    void ReadyAhead(const Object& subtree) override;
    // Of those, pictures first seen by a frame that had to rasterise them itself.
    uint64_t RasterisedInFrame() const;
    // Pictures readied ahead so far (queued by ReadyAhead).
    uint64_t ReadiedAhead() const;
    // The latest frame was held, the screen kept as it was, while a new scene's pictures are
    // rasterised off the frame (a window paced at 60 fps gives them 1/60 s a held frame).
    bool HoldingForScene() const;
    // The next frame is drawn and shown even if nothing in it changed (window exposed, resized).
    void Invalidate();
    uint64_t PresentedFrames() const;
    // Frames of those painted and shown only where something changed (the software renderer).
    uint64_t FramesShownInPlaces() const;
    // Frames of a camera blend drawn with the world's pictures from the backdrop, moved and
    // scaled as the camera moved, rather than each drawn again.
    uint64_t FramesWithWorldMoved() const;
    uint64_t Rasterisations() const;  // SVG pictures rasterised so far
    // Of those, pictures seen first while the camera blended (a hitch in a moving frame).
    uint64_t RasterisedWhileBlending() const;
    // The renderer SDL drew with ("software", "opengl", ...), and whether it was chosen because
    // the only GL on the machine rasterises in software.
    std::string BackendName() const;
    bool AvoidedSoftwareGl() const;
    // Bytes of the cached art and text textures (kept under a bound).
    size_t CachedTextureBytes() const;
    // Draws the current engine's frame again and writes it as PNG.
    bool SavePng(const std::string& path, std::string* error = nullptr) override;
    // The same drawn from every picture alone, with nothing taken from the backdrop (a camera
    // blend's frame moves it): how close such a frame is to painting the world anew.
    bool SavePngFromPictures(const std::string& path, std::string* error = nullptr);

    // Window coordinates (as SDL reports the mouse) to canvas units.
    glm::vec2 WindowToCanvas(glm::vec2 window_point) const;
    Letterbox CurrentLetterbox() const;
    glm::vec4 background{1.f, 0.957f, 0.902f, 1.f};  // cream, behind the world layer

    SDL_Window* window() const;
    SDL_Renderer* sdl_renderer() const;
    size_t CachedTextures() const;

  private:
    struct Impl;
    void DrawFrame(const Engine& engine, bool from_pictures = false);
    bool SaveDrawnPng(const std::string& path, std::string* error, bool from_pictures);
    void NewScene(const std::string& scene);
    bool PrepareOrHold();
    void Show(bool whole, bool from_backdrop, uint64_t frame_signature);
    void PrepareItems();
    SDL_FRect PrepareSprite(size_t i, SDL_FRect& dst);
    SDL_FRect PrepareImage(size_t i, SDL_FRect& dst, const Letterbox& lb);
    SDL_FRect PrepareLabel(size_t i, const SDL_FRect& dst, const Letterbox& lb);
    void ReadyWaitingAhead();
    void Paint(size_t from, size_t to, const SDL_Rect* region, bool base);
    bool KeepBackdrop(size_t steady, uint64_t frame_signature, int out_w, int out_h);
    bool PaintBackdrop(size_t n, uint64_t frame_signature, int out_w, int out_h);
    bool PaintWorldMoved(uint64_t frame_signature, bool live);
    SDL_Rect SteadyOpaqueCore(size_t from, uint64_t frame_signature) const;
    uint64_t FrameSignature() const;
    void Shown(uint64_t frame_signature);
    void PaintFrame(const SDL_Rect* region, bool from_backdrop);
    void DrawPrepared(size_t i, const Letterbox& lb);
    void DrawSprite(size_t i);
    void DrawImage(size_t i, const Letterbox& lb);
    void DrawLabel(size_t i);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sprout
