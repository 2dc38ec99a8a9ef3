/*
 * Passes app events to the shared analytics outbox and answers initialisation through a callback
 * posted to the engine. Logging does not consult the initialised flag, so events may come before
 * Init has answered, or without it.
 */
#include "platform/services/AppEvents.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sprout {

namespace {
std::shared_ptr<AppEvents>& CurrentAppEvents() {
    static std::shared_ptr<AppEvents> service;
    return service;
}
}  // namespace

AppEvents& AppEvents::Current() {
    auto& s = CurrentAppEvents();
    // SetCurrent with null empties the slot, and the next call here fills it with a fresh service.
    if (!s) s = std::make_shared<AppEvents>();
    return *s;
}
void AppEvents::SetCurrent(std::shared_ptr<AppEvents> service) { CurrentAppEvents() = std::move(service); }

void AppEvents::Init(std::function<void()> on_complete) {
    if (!Engine::HasCurrent()) {
        Log::Error("App events: no engine to answer the initialisation");
        return;
    }
    init_requested_ = true;
    std::weak_ptr<int> alive = alive_;
    Engine::Current().Post([this, alive, on_complete = std::move(on_complete)] {
        // The service may be destroyed while the callback waits, so the token is tested before any
        // member is touched.
        if (!alive.lock()) return;
        initialized_ = true;
        if (on_complete) on_complete();
    });
}

void AppEvents::ActivateApp() { LogAppEvent("activate_app", std::nullopt, {}); }

void AppEvents::LogAppEvent(const std::string& name, std::optional<double> value_to_sum, AnalyticsParams params) {
    AnalyticsEvent e;
    e.service = kService;
    e.name = name;
    e.value_to_sum = value_to_sum;
    e.params = std::move(params);
    AnalyticsOutbox::Current().Record(std::move(e));
}

}  // namespace sprout
