#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/content/LevelList.h"
#include "platform/engine/Component.h"

namespace sprout {

class LevelInstanceManager;

// The level scene's holder of the level table. At run time only levelList is read (for the
// question text keys); the rest are the inputs the level was authored from.
class LevelBuilderManager : public Behaviour<LevelBuilderManager> {
  public:
    static Ref<LevelBuilderManager> levelBuilderManager;

    int32_t level_index = -1;
    std::vector<Ref<LevelInstanceManager>> level_instance_manager_list;
    LevelList levelList;
    std::string QUESTION_SET_RAW_TEXT;
    Ref<LevelInstanceManager> levelInstanceManagerTemplate;
    bool fill_list_with_generates_instances = false;
    std::string wall_material;
    std::string floor_material;

    void Awake() override;
};

}  // namespace sprout
