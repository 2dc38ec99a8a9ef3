#pragma once
#include <map>
#include <string>
#include <vector>

#include "level/content/EntryPoints.h"
#include "platform/engine/Component.h"
#include "platform/engine/TimelinePlayer.h"
#include "platform/engine/VirtualCamera.h"

namespace sprout {

class LevelInstanceManager;
class CommonEventsTrigger;
class AffectSaveDataWidget;
class PoliceJailShout;
class ChoicesData;

// Carries out the authored calls of one section (its staging and its answers' own events):
// the timelines fire signals by entry-point name, and this turns each into the game's call.
// Names and camera numbers are those of the section the events were written for.
class LevelEventRunner : public Behaviour<LevelEventRunner> {
  public:
    Ref<LevelInstanceManager> section;
    Ref<CommonEventsTrigger> trigger;
    Ref<ChoicesData> question;
    Ref<PoliceJailShout> police_shout;
    std::vector<Ref<VirtualCamera>> cameras;
    std::map<std::string, Ref<Object>, std::less<>> objects;
    std::map<std::string, Ref<AffectSaveDataWidget>, std::less<>> widgets;

    // Fills `player` with `calls` and routes its signals here.
    void Bind(TimelinePlayer& player, const std::vector<EntryPointCall>& calls);
    void Run(const TimelineSignal& signal);

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
