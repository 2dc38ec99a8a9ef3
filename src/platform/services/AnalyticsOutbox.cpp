// The analytics outboxes: each event appended as one JSON line (time, name, typed parameters) to
// its file in the data directory. Written by the analytics, app-event and attribution services.
#include "platform/services/AnalyticsOutbox.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/UtcClock.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"
#include "platform/services/WriteBehind.h"

namespace sprout {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {
// The holder is a function-local static, so it exists from the first call on, whichever caller
// comes first. It stays empty until Current() or SetCurrent() fills it.
std::shared_ptr<AnalyticsOutbox>& CurrentOutbox() {
    static std::shared_ptr<AnalyticsOutbox> outbox;
    return outbox;
}
std::shared_ptr<ProductAnalytics>& CurrentProductAnalytics() {
    static std::shared_ptr<ProductAnalytics> service;
    return service;
}
}  // namespace

// The cases follow the order of the alternatives in the value's variant, and AppendLine switches
// on the same order. The returned words are stored in the file and FromLine matches them
// literally, so a changed word makes older lines unreadable.
const char* AnalyticsParam::TypeName() const {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "bool";
        case 2:
            return "string";
        default:
            return "double";
    }
}

namespace {
// Written by hand rather than through a JSON document: recording happens during play and
// this is several times cheaper. The output is what the JSON library itself would write.
void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    // Bytes are read as unsigned: with a signed char, bytes from 0x80 up would be negative and
    // fall into the control-character branch below.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++p;
        } else if (c < 0x20) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
            }
            ++p;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++p;
        } else {
            // One whole UTF-8 sequence, or U+FFFD for a byte that does not start one.
            int len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
            // A sequence cut off by the end of the text is refused here, before the loop reads its
            // continuation bytes, so nothing past `end` is touched.
            bool ok = len > 0 && end - p >= len;
            for (int i = 1; ok && i < len; ++i) ok = (p[i] & 0xC0) == 0x80;
            if (ok) {
                uint32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
                for (int i = 1; i < len; ++i) cp = (cp << 6) | (p[i] & 0x3F);
                // Well-formed bits are not enough: overlong forms, surrogates and values above
                // U+10FFFF are refused too. C3 A9 gives 0xE9, at least 0x80, and is copied; C0 AF
                // gives 0x2F, below 0x80, and is replaced.
                ok = cp >= (len == 2   ? 0x80u
                            : len == 3 ? 0x800u
                                       : 0x10000u) &&
                     cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
            }
            if (ok) {
                out.append(reinterpret_cast<const char*>(p), len);
                p += len;
            } else {
                out += "\xEF\xBF\xBD";
                // Only one byte is passed over, so the next one is judged afresh. E2 82 followed
                // by 'A' gives two replacement characters and then the 'A', which is not
                // swallowed.
                ++p;
            }
        }
    }
    out += '"';
}

// Appends a number that still reads as a floating-point one. Infinities and NaN become null, which
// FromLine turns into NaN for a parameter of type double.
void AppendDouble(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";  // JSON has no infinities
        return;
    }
    size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{}", v);
    // A whole number such as 3 may be formatted without a point and becomes 3.0. The search begins
    // at `start` because the text already in `out` may hold points and letters of its own.
    if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}
}  // namespace

std::string AnalyticsEvent::ToLine() const {
    std::string out;
    AppendLine(out);
    return out;
}

// Appends to `out` without clearing it and without an end of line, so Record can write straight
// into a service's queue and add the newline itself. The optional fields are left out when unset,
// and parameters form an array, which keeps their order and repeated names.
void AnalyticsEvent::AppendLine(std::string& out) const {
    out += "{\"time\":";
    AppendEscaped(out, time);
    out += ",\"service\":";
    AppendEscaped(out, service);
    out += ",\"name\":";
    AppendEscaped(out, name);
    if (value_to_sum) {
        out += ",\"value_to_sum\":";
        AppendDouble(out, *value_to_sum);
    }
    if (!user_id.empty()) {
        out += ",\"user_id\":";
        AppendEscaped(out, user_id);
    }
    out += ",\"params\":[";
    for (size_t i = 0; i < params.size(); ++i) {
        const auto& p = params[i];
        if (i) out += ',';
        out += "{\"name\":";
        AppendEscaped(out, p.name);
        out += ",\"type\":\"";
        out += p.TypeName();
        out += "\",\"value\":";
        switch (p.value.index()) {
            case 0:
                fmt::format_to(std::back_inserter(out), "{}", std::get<int>(p.value));
                break;
            case 1:
                out += std::get<bool>(p.value) ? "true" : "false";
                break;
            case 2:
                AppendEscaped(out, std::get<std::string>(p.value));
                break;
            default:
                AppendDouble(out, std::get<double>(p.value));
        }
        out += '}';
    }
    out += "]}";
}

// Reads back what AppendLine wrote. The event is built in a local and moved to `out` at the very
// end, so on false `out` is untouched.
bool AnalyticsEvent::FromLine(const std::string& line, AnalyticsEvent& out) {
    JsonSyntaxError error;  // a bad line is skipped by the caller, which says so
    auto parsed = ParseJson(line, "", &error);
    if (!parsed || !parsed->is_object()) return false;
    const OJson& j = *parsed;
    auto text = [&j](const char* key, std::string& into) {
        if (!j.contains(key) || !j[key].is_string()) return false;
        into = j[key].get<std::string>();
        return true;
    };
    AnalyticsEvent e;
    if (!text("time", e.time) || !text("service", e.service) || !text("name", e.name)) return false;
    if (j.contains("value_to_sum") && j["value_to_sum"].is_number()) e.value_to_sum = j["value_to_sum"].get<double>();
    // The result is ignored on purpose: AppendLine omits an empty user id, so a line without one
    // is valid.
    text("user_id", e.user_id);
    if (!j.contains("params") || !j["params"].is_array()) return false;
    for (auto& p : j["params"]) {
        // One malformed parameter rejects the whole event rather than yielding one with parameters
        // missing.
        if (!p.is_object() || !p.contains("name") || !p.contains("type") || !p.contains("value")) return false;
        if (!p["name"].is_string() || !p["type"].is_string()) return false;
        std::string name = p["name"].get<std::string>(), type = p["type"].get<std::string>();
        const auto& v = p["value"];
        // The stored type word and the kind of JSON value must agree: "int" with 1.5 is refused,
        // while "double" accepts 3 as well as 3.0.
        if (type == "int" && v.is_number_integer())
            e.params.emplace_back(name, v.get<int>());
        else if (type == "bool" && v.is_boolean())
            e.params.emplace_back(name, v.get<bool>());
        else if (type == "string" && v.is_string())
            e.params.emplace_back(name, v.get<std::string>());
        else if (type == "double" && v.is_number())
            e.params.emplace_back(name, v.get<double>());
        else if (type == "double" && v.is_null())
            e.params.emplace_back(name, std::nan(""));
        else
            return false;
    }
    out = std::move(e);
    return true;
}

// --- outbox

AnalyticsOutbox::AnalyticsOutbox(std::string directory) : directory_(std::move(directory)) {}

// Flush may hand a last batch to the writer, and that job uses this object. The writer therefore
// has to go here, while the other members are still alive.
AnalyticsOutbox::~AnalyticsOutbox() {
    Flush();
    writer_.reset();  // what is handed over is written first
}

AnalyticsOutbox& AnalyticsOutbox::Current() {
    auto& o = CurrentOutbox();
    if (!o) o = std::make_shared<AnalyticsOutbox>((fs::path(Paths::DataDir()) / "outbox").string());
    return *o;
}
// Passing null is allowed: the next Current() then builds the default outbox again.
void AnalyticsOutbox::SetCurrent(std::shared_ptr<AnalyticsOutbox> outbox) { CurrentOutbox() = std::move(outbox); }

std::string AnalyticsOutbox::UtcTimeText() {
    auto now = UtcClock::Now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    // Division rounds toward zero, so times before 1970 need one second less. For -1500 ms the
    // quotient is -1 and the remainder -500; the result is second -2 with 500 ms, which the format
    // below completes.
    if (ms % 1000 < 0) --secs;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(((ms % 1000) + 1000) % 1000));
}

std::string AnalyticsOutbox::FilePath(const std::string& service) const {
    return (fs::path(directory_) / (service + ".jsonl")).string();
}

// The event is turned into text at once and queued under its service; the file is written later by
// Flush. A time already set by the caller is kept.
void AnalyticsOutbox::Record(AnalyticsEvent event) {
    if (event.time.empty()) event.time = UtcTimeText();
    std::string& queue = pending_[event.service];
    size_t before = queue.size();
    event.AppendLine(queue);
    queue += '\n';
    pending_bytes_ += queue.size() - before;

    // Moved only after its line is written, since the event must not be read afterwards.
    recent_.push_back(std::move(event));
    // Only the in-memory copy of the oldest event is dropped; its line is still queued or already
    // handed on for writing.
    if (recent_.size() > kRecentLimit) {
        recent_.pop_front();
        ++dropped_recent_;
    }
    if (pending_bytes_ >= kFlushBytes)
        Flush();
    else
        ScheduleFlush();
}

// One posted task serves all events recorded until it runs. Without an engine nothing is posted,
// and lines wait for the size limit, a direct Flush, ReadFile or the destructor.
void AnalyticsOutbox::ScheduleFlush() {
    if (flush_posted_ || !Engine::HasCurrent()) return;
    flush_posted_ = true;
    std::weak_ptr<int> alive = alive_;
    Engine::Current().Post([this, alive] {
        // The outbox may be gone by the time the task runs, so this check must come before any
        // member is used.
        if (!alive.lock()) return;
        flush_posted_ = false;
        Flush();
    });
}

void AnalyticsOutbox::Flush() {
    if (pending_bytes_ == 0) return;
    std::vector<std::pair<std::string, std::string>> batch;
    for (auto& [service, lines] : pending_) {
        if (lines.empty()) continue;
        batch.emplace_back(FilePath(service), std::move(lines));
        // A moved-from string has unspecified content. Clearing it makes the kept map entry truly
        // empty, so the next Flush skips it.
        lines.clear();
    }
    pending_bytes_ = 0;
    if (WriteBehind::Enabled()) {
        if (!writer_) writer_ = std::make_unique<WriteBehind>();
        // The job owns its batch, so recording can go on filling `pending_` while it waits or
        // runs.
        writer_->Push([this, batch = std::move(batch)] { Append(batch); });
        return;
    }
    // Batches queued earlier must reach the files first, or lines would end up out of order.
    if (writer_) writer_->Wait();  // write-behind was on until now
    Append(batch);
}

void AnalyticsOutbox::Append(const std::vector<std::pair<std::string, std::string>>& batch) {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    for (const auto& [path, lines] : batch) {
        // Private to the player like the id file: every line carries the player's id.
        std::string why;
        if (!AppendLines(path, lines, &why)) {
            // Sending is fire-and-forget, but a lost line is worth one line in the log.
            if (!reported_write_error_.exchange(true)) Log::Errorf("Analytics: cannot write to {}: {}", path, why);
        }
    }
}

// Hands over the remembered events and empties the list, so a second call in a row returns
// nothing. The files and the pending lines are not affected.
std::vector<AnalyticsEvent> AnalyticsOutbox::EventsSinceLastCall() {
    if (dropped_recent_) {
        Log::Infof("Analytics: {} older events were not kept for reading", dropped_recent_);
        dropped_recent_ = 0;
    }
    std::vector<AnalyticsEvent> out(std::make_move_iterator(recent_.begin()), std::make_move_iterator(recent_.end()));
    recent_.clear();
    return out;
}

// Flushing and then waiting for the writer puts events recorded just before the call into the file
// before it is opened. A file that does not exist gives an empty result.
std::vector<AnalyticsEvent> AnalyticsOutbox::ReadFile(const std::string& service) {
    Flush();
    if (writer_) writer_->Wait();
    std::vector<AnalyticsEvent> out;
    std::ifstream in(FilePath(service), std::ios::binary);
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (line.empty()) continue;
        // getline reaches the end of the file within a line only when its newline is missing; a
        // complete last line is returned without eof set.
        if (in.eof()) {
            // No end of line: a write that never finished (the game killed, the disk full).
            ++torn_lines_;
            Log::Errorf("Analytics: {} line {} is torn ({} bytes without an end of line), skipped", FilePath(service),
                        line_no, line.size());
            break;
        }
        AnalyticsEvent e;
        if (AnalyticsEvent::FromLine(line, e))
            out.push_back(std::move(e));
        else
            Log::Errorf("Analytics: {} line {} is not an event", FilePath(service), line_no);
    }
    return out;
}

// --- product analytics

ProductAnalytics& ProductAnalytics::Current() {
    auto& s = CurrentProductAnalytics();
    if (!s) s = std::make_shared<ProductAnalytics>();
    return *s;
}
void ProductAnalytics::SetCurrent(std::shared_ptr<ProductAnalytics> service) {
    CurrentProductAnalytics() = std::move(service);
}

// Later calls do nothing, whatever their configuration.
void ProductAnalytics::Start(const Config& config) {
    if (started_) return;
    started_ = true;
    AnalyticsEvent e;
    e.service = kService;
    e.name = "service_start";
    e.user_id = UserId();
    e.params = {
        {"environment", config.environment}, {"collect_url", config.collect_url}, {"engage_url", config.engage_url}};
    AnalyticsOutbox::Current().Record(std::move(e));
    // The UserId() call above has filled `user_id_`.
    if (log_level_ <= LogLevel::Info) Log::Infof("Product analytics: started for user {}", user_id_);
}

void ProductAnalytics::RecordEvent(const std::string& name, AnalyticsParams params) {
    AnalyticsEvent e;
    e.service = kService;
    e.name = name;
    e.user_id = UserId();
    e.params = std::move(params);
    if (log_level_ == LogLevel::Debug) Log::Infof("Product analytics: {}", name);
    AnalyticsOutbox::Current().Record(std::move(e));
}

// The cached id belongs to one outbox directory. When the current outbox has another directory,
// the id is read from there, or made and stored there.
std::string ProductAnalytics::UserId() {
    auto& outbox = AnalyticsOutbox::Current();
    if (!user_id_.empty() && user_id_dir_ == outbox.Directory()) return user_id_;
    user_id_dir_ = outbox.Directory();
    fs::path file = fs::path(outbox.Directory()) / "product_analytics_user_id";
    if (auto text = ReadWholeFile(file.string())) {
        std::string id = text->substr(0, text->find('\n'));
        // 32 hex digits and 4 hyphens make 36 characters. A first line of any other length is
        // ignored, and a new id overwrites the file.
        if (id.size() == 36) {
            user_id_ = id;
            return user_id_;
        }
    }
    // A random version-4 identifier; not from the game's seeded source, so installs differ.
    std::random_device rd;
    std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd());
    uint64_t hi = gen(), lo = gen();
    // Sets the version digit, the first of the third group, to 4. The next line sets the top two
    // bits of `lo` to 10, so the fourth group begins with 8, 9, a or b.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    user_id_ = fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", uint32_t(hi >> 32), uint32_t((hi >> 16) & 0xFFFF),
                           uint32_t(hi & 0xFFFF), uint32_t(lo >> 48), lo & 0xFFFFFFFFFFFFull);
    std::error_code ec;
    fs::create_directories(outbox.Directory(), ec);
    // If this fails the id still serves from the cache, but a later run finds no valid file and
    // makes a different one.
    if (!WriteWholeFile(file.string(), user_id_ + "\n"))
        Log::Errorf("Product analytics: cannot keep the user id in {}", file.string());
    return user_id_;
}

}  // namespace sprout
