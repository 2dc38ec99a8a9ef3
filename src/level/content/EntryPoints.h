#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Identifiers.h"
#include "platform/engine/TimelinePlayer.h"

namespace sprout {

// The calls a level's staging and an answer's own events may make, by the names the level
// files use. They act on the level's shared widgets and on the active section.
enum class EntryPoint {
    TriggerQuestionSystem,
    ActivateCamera,
    TriggerAffectStatus,
    OpenStatusWidget,
    TriggerGoToNextLevelSection,
    AskThisQuestion,
    AffectStatus,
    InvokeMothersReaction,
    ForceFail,
    SetReactionOfMainCharacter,
    LoadJailScene,
    ActuallyLoadNextScene,
    MarkReadyToSave,
    IncrementCoinCount,
    MainCharacterSetExpression,
    MainCharacterSetAnimation,
    MainCharacterPlayTears,
    MainCharacterWear,
    MainCharacterHold,
    MotherSetExpression,
    MotherDoAnimation,
    ShowObject,
    HideObject,
    PoliceJailShout,
};

// What an argument must hold; the loader checks each against the section it is used in.
enum class ArgKind {
    CameraIndex,  // index into the section's `cameras`
    ObjectName,   // a name from the section's `objects`
    WidgetName,   // a name from the section's `affect_save_data_widgets`
    Int,
    Bool,
    Reaction,          // "happy" or "crying_eyes_closed"
    ChildExpression,   // "happy", "sad", "crying", "bawling", "surprized", "worried", "proud"
    ChildAnimation,    // an `AnimationState`
    MotherExpression,  // "happy", "sad", "surprized"
    MotherAnimation,   // a `MothersReaction`
    LayerList,         // non-empty list of render layer names
    ArtPath,           // a picture below content/art
    Metres,            // a real-world size, more than 0 and at most 3
};

struct ArgSpec {
    std::string_view name;
    ArgKind kind;
    bool required;
};

class LevelEventRunner;

// Carries out one call on the running level, for the section `runner` belongs to.
using LevelEventHandler = void (*)(LevelEventRunner& runner, const TimelineSignal& call);

// One row of the level events' table: the id, the name the level files use, the arguments the
// content check holds each call to, and the handler that runs it.
struct EntryPointInfo {
    EntryPoint id;
    std::string_view name;
    std::span<const ArgSpec> args;
    LevelEventHandler run;
};

// The handlers of the table's rows. The table is read by the content check here, without the
// level's widgets; the handlers, which need them, are defined beside the runner in
// src/level/LevelEventRunner.cpp.
namespace LevelEvents {
void TriggerQuestionSystem(LevelEventRunner&, const TimelineSignal&);
void ActivateCamera(LevelEventRunner&, const TimelineSignal&);
void TriggerAffectStatus(LevelEventRunner&, const TimelineSignal&);
void OpenStatusWidget(LevelEventRunner&, const TimelineSignal&);
void TriggerGoToNextLevelSection(LevelEventRunner&, const TimelineSignal&);
void AskThisQuestion(LevelEventRunner&, const TimelineSignal&);
void AffectStatus(LevelEventRunner&, const TimelineSignal&);
void InvokeMothersReaction(LevelEventRunner&, const TimelineSignal&);
void ForceFail(LevelEventRunner&, const TimelineSignal&);
void SetReactionOfMainCharacter(LevelEventRunner&, const TimelineSignal&);
void LoadJailScene(LevelEventRunner&, const TimelineSignal&);
void ActuallyLoadNextScene(LevelEventRunner&, const TimelineSignal&);
void MarkReadyToSave(LevelEventRunner&, const TimelineSignal&);
void IncrementCoinCount(LevelEventRunner&, const TimelineSignal&);
void MainCharacterSetExpression(LevelEventRunner&, const TimelineSignal&);
void MainCharacterSetAnimation(LevelEventRunner&, const TimelineSignal&);
void MainCharacterPlayTears(LevelEventRunner&, const TimelineSignal&);
void MainCharacterWear(LevelEventRunner&, const TimelineSignal&);
void MainCharacterHold(LevelEventRunner&, const TimelineSignal&);
void MotherSetExpression(LevelEventRunner&, const TimelineSignal&);
void MotherDoAnimation(LevelEventRunner&, const TimelineSignal&);
void ShowObject(LevelEventRunner&, const TimelineSignal&);
void HideObject(LevelEventRunner&, const TimelineSignal&);
void PoliceJailShout(LevelEventRunner&, const TimelineSignal&);
}  // namespace LevelEvents

class EntryPoints {
  public:
    static std::span<const EntryPointInfo> All();
    static const EntryPointInfo* Find(std::string_view name);
    static const EntryPointInfo& Info(EntryPoint id);
    static std::string_view Name(EntryPoint id) { return Info(id).name; }

    // Expression and reaction texts are matched exactly, case included.
    static std::span<const std::string_view> Reactions();
    static std::span<const std::string_view> ChildExpressions();
    static std::span<const std::string_view> MotherExpressions();
};

// One authored call: at `time` seconds (from the section's activation, or from the answer's
// commit for an answer's own events) call `entry_point` with the arguments its shape names.
// Only the fields of that shape are meaningful.
struct EntryPointCall {
    double time = 0;
    EntryPoint entry_point = EntryPoint::TriggerQuestionSystem;
    int32_t camera = -1;  // ActivateCamera
    std::string object;   // ShowObject, HideObject; the widget of MarkReadyToSave
    std::string text;     // reaction or expression
    int32_t amount = 0;   // IncrementCoinCount
    bool flag = true;     // MarkReadyToSave `ready`, PlayTears `play`
    AnimationState animation = AnimationState::none;
    MothersReaction mothers_reaction = MothersReaction::idle;
    std::vector<std::string> layers;  // PoliceJailShout
    std::string art;                  // main_character.Hold: the held thing's picture
    double metres = 0;                // main_character.Hold: its real height
    std::string where;                // "level_0.json: sections[1].activate_level_events[2]", for log lines

    std::string_view Name() const { return EntryPoints::Name(entry_point); }
    // The call as a timeline signal: its name and its arguments by their authored names.
    TimelineSignal ToSignal() const;
};

}  // namespace sprout
