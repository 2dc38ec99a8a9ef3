#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/AnalyticsOutbox.h"

namespace sprout {

// The social network's app-events service, writing to its outbox. Initialising answers in a
// later frame; events logged before that are kept all the same.
class AppEvents {
  public:
    bool IsInitialized() const { return initialized_; }
    void Init(std::function<void()> on_complete);
    void ActivateApp();
    void LogAppEvent(const std::string& name, std::optional<double> value_to_sum, AnalyticsParams params);

    static constexpr const char* kService = "app_events";
    static AppEvents& Current();
    static void SetCurrent(std::shared_ptr<AppEvents> service);

  private:
    bool initialized_ = false;
    bool init_requested_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sprout
