#pragma once
#include <functional>
#include <memory>
#include <string>

namespace sprout {

// What the general analytics service's dependency check reports.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

// The general analytics service: a dependency check, a collection switch and named events
// with one numeric parameter, written to its outbox.
class GeneralAnalytics {
  public:
    struct App {
        std::string name = "[DEFAULT]";
    };

    // Answers in a later frame: available when the outbox directory can be written.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> on_done);
    const App* DefaultInstance() const { return &app_; }
    void SetAnalyticsCollectionEnabled(bool enabled) { collection_enabled_ = enabled; }
    bool AnalyticsCollectionEnabled() const { return collection_enabled_; }
    // Dropped while collection is off.
    void LogEvent(const std::string& name, const std::string& parameter_name, double value);

    static constexpr const char* kService = "general_analytics";
    static GeneralAnalytics& Current();
    static void SetCurrent(std::shared_ptr<GeneralAnalytics> service);

  private:
    App app_;
    bool collection_enabled_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sprout
