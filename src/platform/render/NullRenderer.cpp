/*
 * Remembers the engine it was last given and builds the draw list only when asked.
 */
#include "platform/render/NullRenderer.h"

#include "platform/engine/Engine.h"

namespace sprout {

void NullRenderer::RenderFrame(const Engine& engine) {
    engine_ = &engine;
    Count(0);
}

const std::vector<DrawItem>& NullRenderer::DrawList() const {
    list_.clear();
    // The pointer is compared before it is followed, since the engine may be gone.
    if (engine_ && Engine::HasCurrent() && &Engine::Current() == engine_) BuildDrawList(*engine_, list_);
    return list_;
}

size_t NullRenderer::last_draw_calls() const { return DrawList().size(); }

}  // namespace sprout
