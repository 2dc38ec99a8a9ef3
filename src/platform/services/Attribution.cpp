/*
 * Keeps the install's attribution in a JSON state file next to the analytics outbox and reports
 * changes to the game. The file holds two records, the current one and the one last delivered, and
 * a delivery is due when they differ or none was made. Start and SetAttribution both end in
 * DeliverIfChanged, which posts a callback that rereads the file, finds the receiver object, marks
 * the record delivered, logs it and calls the game. SetAttribution works before Start too: the
 * change waits in the file.
 */
#include "platform/services/Attribution.h"

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsOutbox.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"

namespace sprout {

namespace fs = std::filesystem;
using OJson = Json;

namespace {
std::shared_ptr<Attribution>& CurrentAttributionService() {
    static std::shared_ptr<Attribution> service;
    return service;
}

AttributionRecord Organic() {
    AttributionRecord r;
    r.network = "Organic";
    r.tracker_name = "Organic";
    return r;
}

OJson ToJson(const AttributionRecord& r) {
    return OJson{{"network", r.network},   {"adgroup", r.adgroup},           {"campaign", r.campaign},
                 {"creative", r.creative}, {"tracker_name", r.tracker_name}, {"tracker_token", r.tracker_token}};
}

// Fields that are absent or not strings keep the value the record came with, so a partial
// "current" falls back to the organic defaults set by LoadState. True means that the value was an
// object, not that any field was found.
bool FromJson(const OJson& j, AttributionRecord& r) {
    if (!j.is_object()) return false;
    auto field = [&j](const char* key, std::string& into) {
        if (j.contains(key) && j[key].is_string()) into = j[key].get<std::string>();
    };
    field("network", r.network);
    field("adgroup", r.adgroup);
    field("campaign", r.campaign);
    field("creative", r.creative);
    field("tracker_name", r.tracker_name);
    field("tracker_token", r.tracker_token);
    return true;
}
}  // namespace

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

void AttributionReceiver::Awake() { Object::DontDestroyOnLoad(gameObject()); }

Attribution& Attribution::Current() {
    auto& s = CurrentAttributionService();
    if (!s) s = std::make_shared<Attribution>();
    return *s;
}
void Attribution::SetCurrent(std::shared_ptr<Attribution> service) { CurrentAttributionService() = std::move(service); }

std::string Attribution::StatePath() const {
    return (fs::path(AnalyticsOutbox::Current().Directory()) / "attribution_state.json").string();
}

// False means no usable state, and the current record is then the organic one. The delivered
// record has meaning when has_delivered is true; otherwise it is left as the caller passed it.
bool Attribution::LoadState(AttributionRecord& current, AttributionRecord& delivered, bool& has_delivered) const {
    current = Organic();
    has_delivered = false;
    RemoveStaleTemporaries(StatePath());  // left by a write that was killed
    auto text = ReadWholeFile(StatePath());
    if (!text) return false;
    auto parsed = ParseJson(*text, StatePath());
    if (!parsed || !parsed->is_object() || !parsed->contains("current") || !FromJson((*parsed)["current"], current)) {
        Log::Errorf("Attribution: ignoring unreadable state {}", StatePath());
        current = Organic();
        return false;
    }
    if (parsed->contains("delivered") && FromJson((*parsed)["delivered"], delivered)) has_delivered = true;
    return true;
}

void Attribution::SaveState(const AttributionRecord& current, const AttributionRecord* delivered) const {
    OJson j;
    j["current"] = ToJson(current);
    // A null here reads back as never delivered, since FromJson refuses anything but an object.
    j["delivered"] = delivered ? ToJson(*delivered) : OJson(nullptr);
    std::error_code ec;
    // The error code is not examined, because a directory that could not be made shows up as a
    // failed write just below.
    fs::create_directories(AnalyticsOutbox::Current().Directory(), ec);
    if (!WriteWholeFile(StatePath(), j.dump(2) + "\n")) Log::Errorf("Attribution: cannot write {}", StatePath());
}

AttributionRecord Attribution::CurrentAttribution() const {
    AttributionRecord current, delivered;
    bool has_delivered;
    LoadState(current, delivered, has_delivered);
    return current;
}

void Attribution::Start(AttributionConfig config) {
    if (started_) {
        Log::Info("Attribution: already started; the environment stays until the next start");
        return;
    }
    started_ = true;
    environment_ = config.environment;
    callback_ = std::move(config.attribution_changed);
    receiver_name_ = std::move(config.receiver_name);
    if (config.app_token.empty()) Log::Error("Attribution: starting without an app token");

    AnalyticsEvent e;
    e.service = kService;
    e.name = "start";
    e.params = {{"environment", AttributionEnvironmentName(environment_)},
                {"send_in_background", config.send_in_background},
                {"has_app_token", !config.app_token.empty()}};
    AnalyticsOutbox::Current().Record(std::move(e));
    // The log line is dropped when the level is Suppress and the config allows suppression;
    // Suppress without that permission still logs.
    if (config.log_level != AttributionLogLevel::Suppress || !config.allow_suppress_log_level)
        Log::Infof("Attribution: started in the {} environment", AttributionEnvironmentName(environment_));
    DeliverIfChanged();
}

void Attribution::SetAttribution(const AttributionRecord& record) {
    AttributionRecord current, delivered;
    bool has_delivered;
    LoadState(current, delivered, has_delivered);
    // The last delivered record is carried over so that the comparison still works. If A was
    // delivered and the attribution goes to B and back to A before the callback runs, nothing is
    // sent.
    SaveState(record, has_delivered ? &delivered : nullptr);
    if (started_) DeliverIfChanged();
}

void Attribution::DeliverIfChanged() {
    // Several changes before the callback runs share one delivery, which reads the latest state
    // from the file.
    if (delivery_posted_) return;
    if (!Engine::HasCurrent()) {
        Log::Error("Attribution: no engine to deliver the attribution");
        return;
    }
    delivery_posted_ = true;
    std::weak_ptr<int> alive = alive_;
    Engine::Current().Post([this, alive] {
        if (!alive.lock()) return;
        // Cleared before the work, so that a change made by the game inside the callback can post
        // a new delivery, and an early return does not block later ones.
        delivery_posted_ = false;
        AttributionRecord current, delivered;
        bool has_delivered;
        LoadState(current, delivered, has_delivered);
        // On a new install has_delivered is false, so even the organic attribution is delivered
        // once.
        if (has_delivered && delivered == current) return;
        Object* receiver = receiver_name_.empty() ? nullptr : Engine::Current().FindObject(receiver_name_);
        if (!receiver || !receiver->GetComponent<AttributionReceiver>()) {
            // Kept for the next start, like a service that could not reach its app.
            Log::Errorf("Attribution: no receiver object \"{}\"; attribution not delivered", receiver_name_);
            return;
        }
        // Saved before the game is called: if the callback sets a new attribution, a save made
        // afterwards would overwrite it with this older one.
        SaveState(current, &current);
        AnalyticsEvent e;
        e.service = kService;
        e.name = "attribution";
        e.params = {{"network", current.network},           {"adgroup", current.adgroup},
                    {"campaign", current.campaign},         {"creative", current.creative},
                    {"tracker_name", current.tracker_name}, {"tracker_token", current.tracker_token}};
        AnalyticsOutbox::Current().Record(std::move(e));
        // Without a callback the record still counts as delivered and is still logged to the
        // outbox.
        if (callback_) callback_(current);
    });
}

}  // namespace sprout
