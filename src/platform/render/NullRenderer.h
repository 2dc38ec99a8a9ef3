#pragma once
#include "platform/render/Renderer.h"

namespace sprout {

// Headless back end: counts frames and draws nothing. A headless frame builds no draw list;
// the list (and its draw count) is built on demand from the engine's current state, for tests
// and tools that ask what the frame shows.
class NullRenderer : public Renderer {
  public:
    const char* Name() const override { return "null"; }
    void RenderFrame(const Engine& engine) override;
    // The draw calls the current frame would make (builds the list now).
    size_t last_draw_calls() const override;
    // The current frame's draw list, built now.
    const std::vector<DrawItem>& DrawList() const;

  private:
    const Engine* engine_ = nullptr;
    mutable std::vector<DrawItem> list_;
};

}  // namespace sprout
