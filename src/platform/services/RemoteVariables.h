#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/services/AdMediation.h"

namespace sprout {

// The remote-variable service that comes with the ad service. Here a JSON document (one
// object of name to value) stands in for the server. A fetch reads it in a later frame and
// then raises the variables-updated notification; a document that is missing, unreadable or
// not a JSON object leaves no values at all and raises nothing.
class RemoteVariables {
  public:
    explicit RemoteVariables(std::string document_path = "");

    void SetDocumentPath(std::string path) { path_ = std::move(path); }
    const std::string& DocumentPath() const { return path_; }

    void Fetch();
    // The value as text (numbers in their shortest form, true/false), or `fallback` when the
    // service has none.
    std::string GetVariable(const std::string& name, const std::string& fallback = "") const;
    bool HasValues() const { return !values_.empty(); }
    int CompletedFetches() const { return completed_fetches_; }

    ServiceEvent<> OnVariablesUpdatedEvent;

    // The service the game talks to; start-up installs the configured one.
    static RemoteVariables& Current();
    static void SetCurrent(std::shared_ptr<RemoteVariables> service);

  private:
    bool ReadDocument();

    std::string path_;
    std::map<std::string, std::string> values_;
    bool fetch_posted_ = false;
    int completed_fetches_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sprout
