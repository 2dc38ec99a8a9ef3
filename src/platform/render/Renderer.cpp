/*
 * Hooks a renderer into an engine through two callbacks and unhooks it again; screenshots are
 * refused unless a back end overrides that.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sprout {

// Both callbacks capture `this`, so they must go before the renderer does.
Renderer::~Renderer() { Uninstall(); }

bool Renderer::SavePng(const std::string& path, std::string* error) {
    Log::Errorf("Renderer: the {} renderer cannot save a screenshot ({})", Name(), path);
    if (error) *error = fmt::format("the {} renderer draws nothing to save; run with --render", Name());
    return false;
}

void Renderer::Install(Engine& engine) {
    // One engine at a time: the one hooked before would otherwise keep calling this renderer.
    Uninstall();
    installed_ = &engine;
    engine.on_render = [this, &engine] { RenderFrame(engine); };
    engine.on_ready_ahead = [this](const Object& subtree) { ReadyAhead(subtree); };
}

void Renderer::Uninstall() {
    // Only touch the engine while it is still alive.
    if (installed_ && Engine::HasCurrent() && &Engine::Current() == installed_) {
        installed_->on_render = nullptr;
        installed_->on_ready_ahead = nullptr;
    }
    installed_ = nullptr;
}

void ReadyArtAhead(const Object& subtree) {
    if (!Engine::HasCurrent()) return;
    // Empty until a renderer is installed; the request is then dropped, not queued.
    if (auto& ready = Engine::Current().on_ready_ahead) ready(subtree);
}

}  // namespace sprout
