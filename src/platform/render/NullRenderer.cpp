#include "platform/render/NullRenderer.h"

namespace sprout {

void NullRenderer::RenderFrame(const Engine& engine) {
    BuildDrawList(engine, items_);
    Count(items_.size());
}

}  // namespace sprout
