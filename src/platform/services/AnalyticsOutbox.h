#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/WriteBehind.h"

namespace sprout {

// One named, typed parameter of an analytics event.
struct AnalyticsParam {
    using Value = std::variant<int, bool, std::string, double>;
    std::string name;
    Value value;

    AnalyticsParam(std::string n, int v) : name(std::move(n)), value(v) {}
    AnalyticsParam(std::string n, bool v) : name(std::move(n)), value(v) {}
    AnalyticsParam(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}

    // "int", "bool", "string" or "double".
    const char* TypeName() const;
    bool operator==(const AnalyticsParam&) const = default;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

struct AnalyticsEvent {
    std::string time;     // UTC, e.g. 2024-05-01T12:30:05.250Z; filled when recorded
    std::string service;  // outbox it belongs to: product_analytics, app_events, ...
    std::string name;
    AnalyticsParams params;
    std::optional<double> value_to_sum;  // app events only
    std::string user_id;                 // product analytics only

    // The outbox line (without the newline). Texts that are not valid UTF-8 have the bad
    // bytes replaced, so every line stays readable JSON.
    std::string ToLine() const;
    void AppendLine(std::string& out) const;
    // Reads a line back; false when it is not an outbox line.
    static bool FromLine(const std::string& line, AnalyticsEvent& out);
};

// The services' outboxes: append-only JSON Lines files, one per service, in one directory.
// Recording formats the line at once and queues it; the queue is written once per frame (and
// when it grows large, on Flush and on destruction), so recording costs no file access.
class AnalyticsOutbox {
  public:
    explicit AnalyticsOutbox(std::string directory);
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    void Record(AnalyticsEvent event);
    void Flush();

    // Events recorded since the previous call (oldest first), for the driver.
    std::vector<AnalyticsEvent> EventsSinceLastCall();

    const std::string& Directory() const { return directory_; }
    std::string FilePath(const std::string& service) const;
    // Every event in a service's file, including earlier runs'.
    std::vector<AnalyticsEvent> ReadFile(const std::string& service);
    // Torn last lines ReadFile has skipped (each logged).
    int TornLines() const { return torn_lines_; }

    static constexpr size_t kFlushBytes = 64 * 1024;
    static constexpr size_t kRecentLimit = 10000;

    // The outbox the services write to; by default "outbox" in the data directory.
    static AnalyticsOutbox& Current();
    static void SetCurrent(std::shared_ptr<AnalyticsOutbox> outbox);

    // UTC time text of outbox lines, at millisecond precision.
    static std::string UtcTimeText();

  private:
    void ScheduleFlush();
    // Appends each file's lines; on the frame's thread, or the writer's with write-behind on
    // (WriteBehind::SetEnabled), where Flush hands them over and ReadFile and the end wait.
    void Append(const std::vector<std::pair<std::string, std::string>>& batch);

    std::unique_ptr<WriteBehind> writer_;
    std::string directory_;
    std::map<std::string, std::string> pending_;  // service -> queued lines
    size_t pending_bytes_ = 0;
    std::deque<AnalyticsEvent> recent_;
    size_t dropped_recent_ = 0;
    bool flush_posted_ = false;
    std::atomic<bool> reported_write_error_ = false;
    int torn_lines_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The product-analytics service: named events with typed parameters, and a user identifier
// generated once per install and kept beside the outbox.
class ProductAnalytics {
  public:
    enum class LogLevel { Debug, Info, Warning, Error };
    // Authored settings of the start; kept in the start line.
    struct Config {
        std::string environment = "dev";
        std::string collect_url;
        std::string engage_url;
    };

    void SetLoggingLevel(LogLevel level) { log_level_ = level; }
    LogLevel LoggingLevel() const { return log_level_; }
    void Start(const Config& config);
    bool IsStarted() const { return started_; }
    void RecordEvent(const std::string& name, AnalyticsParams params);
    // Generated and stored on first use, then the same on every run.
    std::string UserId();

    static constexpr const char* kService = "product_analytics";
    static ProductAnalytics& Current();
    static void SetCurrent(std::shared_ptr<ProductAnalytics> service);

  private:
    LogLevel log_level_ = LogLevel::Info;
    bool started_ = false;
    std::string user_id_;
    std::string user_id_dir_;  // the outbox directory the id was read from
};

}  // namespace sprout
