// The remote-variables document, read as the ad service's fetch reads it, and its values read
// as the game's remote settings read them.
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/services/RemoteVariables.h"
#include "services/MaxABTestingManager.h"

using namespace sprout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = [] {
        fuzz::Scratch();
        return new Engine();
    }();
    const std::string path = fuzz::Scratch() + "/remote_variables.json";
    fuzz::WriteScratchFile(path, fuzz::Text(data, size));
    auto service = std::make_shared<RemoteVariables>(path);
    RemoteVariables::SetCurrent(service);
    int updates = 0;
    service->OnVariablesUpdatedEvent.Add([&updates] { ++updates; });
    service->Fetch();
    engine->RunFrames(1);
    // The game reads its remote settings as 32-bit numbers or as text.
    if (updates == 1)
        for (const char* name :
             {"interstitial_timer", "min_level_interstitial", "rv_inter_delay", "ad_inter", "ad_reward_frequency",
              "ad_reward", "reward_amount", "ad_banner", "ab_experiment_name"}) {
            int value = 0;
            (void)MaxABTestingManager::ParseInt32(service->GetVariable(name), value);
        }
    RemoteVariables::SetCurrent(nullptr);
    fuzz::EndInput();
    return 0;
}
