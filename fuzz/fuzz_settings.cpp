// The settings file, and the ad network's settings inside it.
#include "fuzz/FuzzSupport.h"
#include "platform/services/Json.h"
#include "platform/services/SimulatedAdNetwork.h"

using namespace sprout;

// Parses the input as JSON, builds settings from it and passes the ads section to the ad network's
// parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    if (auto json = ParseJson(fuzz::Text(data, size), "settings.json")) {
        std::vector<std::string> problems;
        auto settings = Settings::FromJson(*json, "/tmp/settings.json", &problems);
        if (!settings && problems.empty()) std::abort();  // a refusal always says why
        if (settings) {
            // Accepted settings must hold a 32-byte key and a 16-byte IV.
            if (settings->save_key.size() != 32 || settings->save_iv.size() != 16) std::abort();
            (void)SimulatedAdNetwork::Config::FromJson(settings->ads, &problems);
        }
        // Runs even when the settings were refused, so a bad field elsewhere still lets the raw
        // ads value through.
        if (json->is_object() && json->contains("ads"))
            (void)SimulatedAdNetwork::Config::FromJson((*json)["ads"], &problems);
    }
    fuzz::EndInput();
    return 0;
}
