#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };
const char* AttributionEnvironmentName(AttributionEnvironment environment);

// Through which network, campaign and creative the player came.
struct AttributionRecord {
    std::string network;
    std::string adgroup;
    std::string campaign;
    std::string creative;
    std::string tracker_name;
    std::string tracker_token;
    bool operator==(const AttributionRecord&) const = default;
};

struct AttributionConfig {
    AttributionConfig(std::string token, AttributionEnvironment env, bool allow_suppress)
        : app_token(std::move(token)), environment(env), allow_suppress_log_level(allow_suppress) {}
    void SetLogLevel(AttributionLogLevel level) { log_level = level; }
    void SetSendInBackground(bool send) { send_in_background = send; }
    // The callback reaches the game through the scene object of that name, which carries an
    // AttributionReceiver.
    void SetAttributionChangedDelegate(std::function<void(const AttributionRecord&)> fn, std::string receiver) {
        attribution_changed = std::move(fn);
        receiver_name = std::move(receiver);
    }

    std::string app_token;
    AttributionEnvironment environment;
    bool allow_suppress_log_level;
    AttributionLogLevel log_level = AttributionLogLevel::Info;
    bool send_in_background = false;
    std::function<void(const AttributionRecord&)> attribution_changed;
    std::string receiver_name;
};

// The scene object through which the attribution service delivers its notifications. It
// stays across scene loads, since the answer can come at any time.
class AttributionReceiver : public Behaviour<AttributionReceiver> {
  public:
    void Awake() override;
};

// The attribution service. The install's attribution is kept beside the analytics outbox; a
// start, or a change of the attribution, delivers it to the callback in a later frame when it
// differs from the one last delivered. Starts and deliveries go to the attribution outbox
// (never the app token).
class Attribution {
  public:
    static constexpr const char* kReceiverName = "AttributionReceiver";
    static constexpr const char* kService = "attribution";

    void Start(AttributionConfig config);
    bool IsStarted() const { return started_; }
    AttributionEnvironment Environment() const { return environment_; }

    // The attribution this install has; organic unless the driver or a test says otherwise.
    AttributionRecord CurrentAttribution() const;
    // The install's attribution changes (a campaign click, say); delivered once started.
    void SetAttribution(const AttributionRecord& record);

    static Attribution& Current();
    static void SetCurrent(std::shared_ptr<Attribution> service);

  private:
    std::string StatePath() const;
    void SaveState(const AttributionRecord& current, const AttributionRecord* delivered) const;
    bool LoadState(AttributionRecord& current, AttributionRecord& delivered, bool& has_delivered) const;
    void DeliverIfChanged();

    bool started_ = false;
    bool delivery_posted_ = false;
    AttributionEnvironment environment_ = AttributionEnvironment::Production;
    std::function<void(const AttributionRecord&)> callback_;
    std::string receiver_name_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sprout
