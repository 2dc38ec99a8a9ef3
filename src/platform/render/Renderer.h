#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace sprout {

class Engine;
class Object;

// Draws a frame of the engine's scenes. Install() hooks it into the frame loop; install it
// after making the engine (it unhooks itself when it goes first).
class Renderer {
  public:
    virtual ~Renderer();
    virtual const char* Name() const = 0;
    virtual void RenderFrame(const Engine& engine) = 0;
    // Screenshot of the current frame, written atomically (no partial file is ever left);
    // false (logged, and the reason in `error`) when this back end cannot or the file cannot
    // be written.
    virtual bool SavePng(const std::string& path, std::string* error = nullptr);

    // Art that will show soon (a level's next section, a window not opened yet) prepared now,
    // off the frame, so the frame that first shows it does not rasterise it. A back end that
    // draws nothing does nothing.
    virtual void ReadyAhead(const Object& subtree) { (void)subtree; }

    void Install(Engine& engine);
    void Uninstall();

    uint64_t frames() const { return frames_; }
    // Draw calls of the latest frame (the null renderer counts them on demand).
    virtual size_t last_draw_calls() const { return last_draw_calls_; }
    // Draw calls of every frame so far; the null renderer makes none.
    uint64_t total_draw_calls() const { return total_draw_calls_; }

  protected:
    void Count(size_t draw_calls) {
        ++frames_;
        last_draw_calls_ = draw_calls;
        total_draw_calls_ += draw_calls;
    }
    std::vector<DrawItem> items_;

  private:
    Engine* installed_ = nullptr;
    uint64_t frames_ = 0;
    size_t last_draw_calls_ = 0;
    uint64_t total_draw_calls_ = 0;
};

// The current engine's renderer readies the pictures of `subtree` (every object below it, shown
// or not) before they show; nothing without a renderer that draws.
void ReadyArtAhead(const Object& subtree);

}  // namespace sprout
