/*
 * Serves named text values read from a JSON document, with the delay of a real server imitated by
 * posting the read to the engine. Fetch() queues one callback, which runs ReadDocument() and, on
 * success, counts the fetch and notifies listeners. The path is looked at when the callback runs,
 * so a path set after Fetch() but before then is the one read.
 */
#include "platform/services/RemoteVariables.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/Json.h"

namespace sprout {

namespace {
std::shared_ptr<RemoteVariables>& CurrentRemoteVariables() {
    static std::shared_ptr<RemoteVariables> service;
    return service;
}

std::string AsText(const Json& v) {
    // Taken directly because dump() would put quotes around it: the text abc would become "abc"
    // with its quotes.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();  // numbers in their shortest form; nested values as JSON text
}
}  // namespace

RemoteVariables& RemoteVariables::Current() {
    auto& s = CurrentRemoteVariables();
    if (!s) s = std::make_shared<RemoteVariables>();
    return *s;
}
void RemoteVariables::SetCurrent(std::shared_ptr<RemoteVariables> service) {
    CurrentRemoteVariables() = std::move(service);
}

RemoteVariables::RemoteVariables(std::string document_path) : path_(std::move(document_path)) {}

void RemoteVariables::Fetch() {
    if (fetch_posted_) return;  // one answer serves every fetch of a frame
    if (!Engine::HasCurrent()) {
        Log::Error("Remote variables: no engine to answer the fetch");
        return;
    }
    fetch_posted_ = true;
    // The callback holds only a weak reference, so it can tell that the service was destroyed
    // before its turn and stop before touching any member.
    std::weak_ptr<int> alive = alive_;
    Engine::Current().Post([this, alive] {
        if (!alive.lock()) return;
        // Cleared before the read and the event, so a listener can ask for another fetch.
        fetch_posted_ = false;
        if (!ReadDocument()) return;
        ++completed_fetches_;
        OnVariablesUpdatedEvent.Invoke();
    });
}

bool RemoteVariables::ReadDocument() {
    values_.clear();
    if (path_.empty()) {
        Log::Info("Remote variables: no document configured; no values");
        return false;
    }
    auto text = ReadWholeFile(path_);
    if (!text) {
        Log::Infof("Remote variables: cannot read {}; no values", path_);
        return false;
    }
    auto doc = ParseJson(*text, path_);  // logs where a broken document goes wrong
    if (!doc || !doc->is_object()) {
        Log::Infof("Remote variables: {} is not a JSON object; no values", path_);
        return false;
    }
    // A null entry is left out, so GetVariable() gives the caller's fallback for it. An empty
    // object still counts as a successful read.
    for (auto& [name, value] : doc->items())
        if (!value.is_null()) values_[name] = AsText(value);
    return true;
}

std::string RemoteVariables::GetVariable(const std::string& name, const std::string& fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

}  // namespace sprout
