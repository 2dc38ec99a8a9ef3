/*
 * Checks that the analytics outbox directory can be written and passes numeric events to the
 * outbox under this service's name. The check is posted to the engine and answers through a
 * callback, while events are recorded directly. One process-wide service is created on first use
 * or installed by the caller. Collection starts off, so events are dropped until it is enabled.
 */
#include "platform/services/GeneralAnalytics.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsOutbox.h"

namespace sprout {

namespace fs = std::filesystem;

namespace {
std::shared_ptr<GeneralAnalytics>& CurrentGeneralAnalytics() {
    static std::shared_ptr<GeneralAnalytics> service;
    return service;
}

// Tries a real write, since a directory that exists may still refuse one. No directory gives
// UnavailableMissing; a probe file that cannot be opened gives UnavailableOther.
DependencyStatus CheckOutboxDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return DependencyStatus::UnavailableMissing;
    fs::path probe = fs::path(dir) / ".write_check";
    {
        // The inner scope closes the probe before it is removed below; Windows refuses to delete a
        // file this stream holds open.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok\n";
        if (!out) return DependencyStatus::UnavailableOther;
    }
    fs::remove(probe, ec);
    return DependencyStatus::Available;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

GeneralAnalytics& GeneralAnalytics::Current() {
    auto& s = CurrentGeneralAnalytics();
    // Also refills the slot after SetCurrent was given null.
    if (!s) s = std::make_shared<GeneralAnalytics>();
    return *s;
}
void GeneralAnalytics::SetCurrent(std::shared_ptr<GeneralAnalytics> service) {
    CurrentGeneralAnalytics() = std::move(service);
}

void GeneralAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> on_done) {
    if (!Engine::HasCurrent()) {
        Log::Error("General analytics: no engine to answer the dependency check");
        return;
    }
    // Expires with the service, so a check still queued when the service is destroyed ends without
    // calling back.
    std::weak_ptr<int> alive = alive_;
    Engine::Current().Post([alive, on_done = std::move(on_done)] {
        if (!alive.lock()) return;
        DependencyStatus status = CheckOutboxDirectory(AnalyticsOutbox::Current().Directory());
        if (on_done) on_done(status);
    });
}

void GeneralAnalytics::LogEvent(const std::string& name, const std::string& parameter_name, double value) {
    if (!collection_enabled_) return;
    AnalyticsEvent e;
    e.service = kService;
    e.name = name;
    e.params = {{parameter_name, value}};
    AnalyticsOutbox::Current().Record(std::move(e));
}

}  // namespace sprout
