/*
 * Holds the fixed table that ties each level event's authored name to its arguments and its
 * handler, and turns a parsed call back into a timeline signal. The content check finds a row by
 * name through Find() and takes from it the argument list the JSON must satisfy. The parsed call
 * keeps the row's id, and Info() later uses that id as a plain index, so the rows must stay in
 * enumeration order. ToSignal() walks the same argument list, so checking and signalling share one
 * description of each call. The tables are constant.
 */
#include "level/content/EntryPoints.h"

#include <array>

namespace sprout {

namespace {

// Each argument list is a named array because a table row stores only a span, which points at the
// array without owning it. The three values are the authored name, the kind that selects the
// check, and whether the argument is required.
constexpr ArgSpec kCameraArgs[] = {{"camera", ArgKind::CameraIndex, true}};
constexpr ArgSpec kObjectArgs[] = {{"object", ArgKind::ObjectName, true}};
constexpr ArgSpec kReactionArgs[] = {{"reaction", ArgKind::Reaction, true}};
// `ready` is the one optional argument among these lists; when a file leaves it out, the call
// keeps its default `flag = true`.
constexpr ArgSpec kSaveArgs[] = {{"widget", ArgKind::WidgetName, true}, {"ready", ArgKind::Bool, false}};
constexpr ArgSpec kCoinArgs[] = {{"amount", ArgKind::Int, true}};
constexpr ArgSpec kChildExpressionArgs[] = {{"expression", ArgKind::ChildExpression, true}};
constexpr ArgSpec kChildAnimationArgs[] = {{"animation", ArgKind::ChildAnimation, true}};
constexpr ArgSpec kTearsArgs[] = {{"play", ArgKind::Bool, true}};
constexpr ArgSpec kMotherExpressionArgs[] = {{"expression", ArgKind::MotherExpression, true}};
constexpr ArgSpec kMotherAnimationArgs[] = {{"reaction", ArgKind::MotherAnimation, true}};
constexpr ArgSpec kHoldArgs[] = {{"art", ArgKind::ArtPath, true}, {"height", ArgKind::Metres, true}};
constexpr ArgSpec kShoutArgs[] = {{"show_important_layer_mask", ArgKind::LayerList, true}};

// The level events: name, arguments and handler of each call on one row. Declared in the order
// of the enumeration, so Info() can index it.
const EntryPointInfo kEntryPoints[] = {
    {EntryPoint::TriggerQuestionSystem, "TriggerQuestionSystem", {}, LevelEvents::TriggerQuestionSystem},
    {EntryPoint::ActivateCamera, "ActivateCamera", kCameraArgs, LevelEvents::ActivateCamera},
    {EntryPoint::TriggerAffectStatus, "TriggerAffectStatus", {}, LevelEvents::TriggerAffectStatus},
    {EntryPoint::OpenStatusWidget, "OpenStatusWidget", {}, LevelEvents::OpenStatusWidget},
    {EntryPoint::TriggerGoToNextLevelSection,
     "TriggerGoToNextLevelSection",
     {},
     LevelEvents::TriggerGoToNextLevelSection},
    {EntryPoint::AskThisQuestion, "AskThisQuestion", {}, LevelEvents::AskThisQuestion},
    {EntryPoint::AffectStatus, "AffectStatus", {}, LevelEvents::AffectStatus},
    {EntryPoint::InvokeMothersReaction, "InvokeMothersReaction", {}, LevelEvents::InvokeMothersReaction},
    {EntryPoint::ForceFail, "ForceFail", {}, LevelEvents::ForceFail},
    {EntryPoint::SetReactionOfMainCharacter, "SetReactionOfMainCharacter", kReactionArgs,
     LevelEvents::SetReactionOfMainCharacter},
    {EntryPoint::LoadJailScene, "LoadJailScene", {}, LevelEvents::LoadJailScene},
    {EntryPoint::ActuallyLoadNextScene, "ActuallyLoadNextScene", {}, LevelEvents::ActuallyLoadNextScene},
    {EntryPoint::MarkReadyToSave, "MarkReadyToSave", kSaveArgs, LevelEvents::MarkReadyToSave},
    {EntryPoint::IncrementCoinCount, "IncrementCoinCount", kCoinArgs, LevelEvents::IncrementCoinCount},
    {EntryPoint::MainCharacterSetExpression, "main_character.SetExpression", kChildExpressionArgs,
     LevelEvents::MainCharacterSetExpression},
    {EntryPoint::MainCharacterSetAnimation, "main_character.SetAnimation", kChildAnimationArgs,
     LevelEvents::MainCharacterSetAnimation},
    {EntryPoint::MainCharacterPlayTears, "main_character.PlayTears", kTearsArgs, LevelEvents::MainCharacterPlayTears},
    {EntryPoint::MainCharacterWear, "main_character.Wear", kObjectArgs, LevelEvents::MainCharacterWear},
    {EntryPoint::MainCharacterHold, "main_character.Hold", kHoldArgs, LevelEvents::MainCharacterHold},
    {EntryPoint::MotherSetExpression, "mother_widget.SetExpression", kMotherExpressionArgs,
     LevelEvents::MotherSetExpression},
    {EntryPoint::MotherDoAnimation, "mother_widget.DoAnimation", kMotherAnimationArgs, LevelEvents::MotherDoAnimation},
    {EntryPoint::ShowObject, "ShowObject", kObjectArgs, LevelEvents::ShowObject},
    {EntryPoint::HideObject, "HideObject", kObjectArgs, LevelEvents::HideObject},
    {EntryPoint::PoliceJailShout, "PoliceJailShout", kShoutArgs, LevelEvents::PoliceJailShout},
};

// These lists are the whole vocabulary accepted for their argument kinds. The match is exact, so
// respelling a word here, "surprized" included, makes level files that use the old spelling fail
// the check.
constexpr std::string_view kReactions[] = {"happy", "crying_eyes_closed"};
constexpr std::string_view kChildExpressions[] = {"happy", "sad", "crying", "bawling", "surprized", "worried", "proud"};
constexpr std::string_view kMotherExpressions[] = {"happy", "sad", "surprized"};

}  // namespace

std::span<const EntryPointInfo> EntryPoints::All() { return kEntryPoints; }

// Scans the table in order and returns a pointer into it, which stays valid for the whole run. An
// unknown name, the empty string included, gives null, and ReadCallHead turns that into a reported
// error.
const EntryPointInfo* EntryPoints::Find(std::string_view name) {
    for (const auto& e : kEntryPoints)
        if (e.name == name) return &e;
    return nullptr;
}

// The id is used as an index without a range check, so every enumerator needs its row at the
// matching position; a row out of place would hand back another call's arguments and handler.
const EntryPointInfo& EntryPoints::Info(EntryPoint id) { return kEntryPoints[static_cast<size_t>(id)]; }

std::span<const std::string_view> EntryPoints::Reactions() { return kReactions; }
std::span<const std::string_view> EntryPoints::ChildExpressions() { return kChildExpressions; }
std::span<const std::string_view> EntryPoints::MotherExpressions() { return kMotherExpressions; }

// Copies only the fields that the call's argument list names. An optional argument the author left
// out is written too, with its default: MarkReadyToSave without `ready` still yields `"ready":
// true`.
TimelineSignal EntryPointCall::ToSignal() const {
    TimelineSignal s;
    s.time = time;
    s.name = std::string(Name());
    // Set to an object up front so that a call without arguments carries `{}` rather than JSON
    // null.
    s.args = nlohmann::ordered_json::object();
    for (const auto& a : EntryPoints::Info(entry_point).args) {
        std::string key(a.name);
        switch (a.kind) {
            case ArgKind::CameraIndex:
                s.args[key] = camera;
                break;
            // Object and widget names share the `object` field, as no call takes both.
            case ArgKind::ObjectName:
            case ArgKind::WidgetName:
                s.args[key] = object;
                break;
            case ArgKind::Int:
                s.args[key] = amount;
                break;
            case ArgKind::Bool:
                s.args[key] = flag;
                break;
            case ArgKind::Reaction:
            case ArgKind::ChildExpression:
            case ArgKind::MotherExpression:
                s.args[key] = text;
                break;
            // The two enumerations travel as text made by ToString(), not as numbers.
            case ArgKind::ChildAnimation:
                s.args[key] = std::string(ToString(animation));
                break;
            case ArgKind::MotherAnimation:
                s.args[key] = std::string(ToString(mothers_reaction));
                break;
            case ArgKind::LayerList:
                s.args[key] = layers;
                break;
            case ArgKind::ArtPath:
                s.args[key] = art;
                break;
            case ArgKind::Metres:
                s.args[key] = metres;
                break;
        }
    }
    return s;
}

}  // namespace sprout
