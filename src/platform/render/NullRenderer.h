#pragma once
#include "platform/render/Renderer.h"

namespace sprout {

// Headless back end: builds the frame's draw list (so a headless frame costs what the
// window's bookkeeping costs) and counts, but draws nothing.
class NullRenderer : public Renderer {
  public:
    const char* Name() const override { return "null"; }
    void RenderFrame(const Engine& engine) override;
};

}  // namespace sprout
