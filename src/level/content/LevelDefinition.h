#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Identifiers.h"
#include "level/content/ContentReader.h"
#include "level/content/EntryPoints.h"
#include "level/content/QuestionData.h"

namespace sprout {

class QuestionTable;

// A virtual camera of a section; events and the section's camera fields refer to it by index.
struct CameraDefinition {
    std::string name;
    glm::vec3 position{0.f, 0.f, -10.f};
    float ortho_size = 5.f;
    float noise_amplitude = 0.f;
    int32_t priority = 10;
    std::string look_at;  // optional: a staged object's name, "main_character" or "mother_widget"
};

// A named prop of the stage that the events can show and hide.
struct StagedObject {
    std::string name;
    std::string art;  // path under content/art, may be empty
    glm::vec3 position{0.f};
    float scale = 1.f;
    bool visible = true;    // at the section's start
    bool in_front = false;  // drawn over the characters (a bath's front rim, a table they stand behind)
};

// A level gift for the save (an item or a wallpaper), marked ready by `MarkReadyToSave`.
struct AffectSaveDataWidgetDefinition {
    enum class Type { PlaceableObject, WallPaper };
    std::string name;  // the widget's object name; staging keeps the latest widget per name
    Type type = Type::PlaceableObject;
    AffectSaveDataPlaceableAction placeable_action = AffectSaveDataPlaceableAction::MAKE_VISIBLE;
    PlaceableObjectCategory object_category = PlaceableObjectCategory::NONE;
    PlaceableObjectID object_id = PlaceableObjectID::NONE;
    AffectSaveDataAction wallpaper_action = AffectSaveDataAction::UNLOCK;
    WallPaper wallpaper_type = WallPaper::normal;
    std::string art;
    glm::vec3 position{0.f};
    float scale = 1.f;
    bool visible = false;
};

struct MainCharacterDefinition {
    glm::vec3 position{0.f};
    CharacterState character_state = CharacterState::idle;
    AnimationState starting_animation_state = AnimationState::none;
    std::string look_at_target;  // staged object name, for look_for_target
};

struct MotherDefinition {
    glm::vec3 off_screen_position{-6.f, 0.f, 0.f};
    glm::vec3 on_screen_position{-2.f, 0.f, 0.f};
};

// One staged section of a level.
struct LevelSectionDefinition {
    int32_t level_index = -1;
    std::vector<int32_t> question_ids;
    bool activate_status_widget = false;
    bool activate_home_button = true;
    float transition_time_between_level_instances = 1.5f;
    std::string stage;  // backdrop art
    std::vector<CameraDefinition> cameras;
    int32_t default_virtual_camera = 0;
    int32_t mother_virtual_camera = 0;
    int32_t question_virtual_camera = -1;  // the close-up live while the question card shows
    int32_t police_virtual_camera = -1;
    int32_t police_point_virtual_camera = -1;
    MainCharacterDefinition main_character;
    MotherDefinition mother_widget;
    std::vector<StagedObject> objects;
    std::vector<AffectSaveDataWidgetDefinition> affect_save_data_widgets;
    QuestionData choices_data;
    std::vector<EntryPointCall> activate_level_events;  // sorted by time, ties in authored order

    bool ContainsQuestion(int32_t question_id) const;
    const StagedObject* FindObject(std::string_view name) const;
    const AffectSaveDataWidgetDefinition* FindWidget(std::string_view name) const;
};

// A level file: the chain of sections in play order.
struct LevelDefinition {
    std::string source;  // file name, for messages
    int32_t level_index = -1;
    std::vector<LevelSectionDefinition> sections;

    // Reads and checks one level file against the question table; every problem goes to the
    // reader. Questions from the table are filled in by the importer.
    static LevelDefinition Parse(const Json& root, const QuestionTable& questions, ContentReader& reader);
};

// The category an item id belongs to by its number block; NONE for ids of no category.
PlaceableObjectCategory CategoryOf(PlaceableObjectID id);

}  // namespace sprout
