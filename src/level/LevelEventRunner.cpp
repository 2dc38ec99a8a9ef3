/*
 * Turns the timed signals of a section's timelines into calls on the game. Bind copies the
 * authored calls into a player in time order and installs a callback; when a signal fires, Run
 * looks up its name and hands the signal to a handler below, which reads its arguments and calls
 * its target. Most targets are reached through the runner's own references, so these have to be
 * set before the first signal fires; the choices panel and the game manager come from LevelAccess
 * instead.
 */
#include "level/LevelEventRunner.h"

#include <algorithm>

#include "level/AffectSaveDataWidget.h"
#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/CommonEventsTrigger.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "level/LevelInstanceManager.h"
#include "level/PoliceJailShout.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/JsonReader.h"
#include "presentation/characters/BodySizes.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"
#include "presentation/characters/Reaction_SO.h"

namespace sprout {
namespace {

// A call's arguments were checked when the content was read; should one still be of the wrong
// kind, it is reported and the argument's default is used.
JsonReader ArgsReader() { return JsonReader("level events", JsonFailure::KeepDefault); }

// The value `out` starts with is the default the reader keeps, here an empty string.
std::string Text(const TimelineSignal& s, const char* key) {
    std::string out;
    ArgsReader().ReadString(s.args, key, s.name, out, false);
    return out;
}

// The caller picks a fallback that suits it: ActivateCamera passes -1, which its range check then
// rejects, and IncrementCoinCount passes 0.
int Int(const TimelineSignal& s, const char* key, int fallback) {
    int32_t out = fallback;
    ArgsReader().ReadInt(s.args, key, s.name, out, false);
    return out;
}

bool Flag(const TimelineSignal& s, const char* key, bool fallback) {
    bool out = fallback;
    ArgsReader().ReadBool(s.args, key, s.name, out, false);
    return out;
}

}  // namespace

// Replaces whatever signals the player held, so binding it again does not add the calls twice.
// With play_on_enable off, showing the player's object does not start it; someone has to call
// Play, as ActivateLevelSection does for the staging.
void LevelEventRunner::Bind(TimelinePlayer& player, const std::vector<EntryPointCall>& calls) {
    player.play_on_enable = false;
    player.signals.clear();
    for (const EntryPointCall& c : calls) player.signals.push_back(c.ToSignal());
    // The sort is stable so that calls authored for the same moment keep their authored order:
    // times 2, 0.5, 2 become 0.5, then the first 2, then the second.
    std::stable_sort(player.signals.begin(), player.signals.end(),
                     [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    // The callback is stored in the player, which may outlive this runner, so it holds a Ref and
    // tests it at each signal instead of capturing a raw `this`.
    Ref<LevelEventRunner> self = this;
    player.on_signal = [self](const TimelineSignal& s) {
        if (LevelEventRunner* r = self.get()) r->Run(s);
    };
}

// Passes on each reference the runner holds, the values of both maps included. A Ref member added
// to the class has to be added here too, or the visitor will not see it.
void LevelEventRunner::ForEachRef(RefVisitor& refs) {
    refs(section, trigger, question, police_shout, cameras);
    for (auto& [name, object] : objects) refs(object);
    for (auto& [name, widget] : widgets) refs(widget);
}

// An unknown name costs only that one call: it is logged and Run returns, so later signals are
// still carried out.
void LevelEventRunner::Run(const TimelineSignal& s) {
    const EntryPointInfo* info = EntryPoints::Find(s.name);
    if (!info) {
        Log::Errorf("level events: unknown call \"{}\"", s.name);
        return;
    }
    info->run(*this, s);
}

// The handlers of the level events' table (level/content/EntryPoints.cpp), one per call. A
// target the section should have wired and has not is a wiring fault, reported once.
namespace LevelEvents {
namespace {

// Looked up through the section at each call, so a null result covers both a missing section and a
// section without a child, and handlers need a single check.
CharacterWidget* Child(LevelEventRunner& r) {
    LevelInstanceManager* section = r.section.get();
    return section ? section->main_character.get() : nullptr;
}

MotherWidget* Mother(LevelEventRunner& r) {
    LevelInstanceManager* section = r.section.get();
    return section ? section->mother_widget.get() : nullptr;
}

// The panel belongs to the level's shared assets, not to one section, which is why no runner is
// needed to find it.
ChoicesWidget* Panel() {
    AssetsManager* assets = LevelAccess::Assets();
    return assets ? assets->choices_widget.get() : nullptr;
}

// An entry whose object is gone is treated like an unknown name: one error, then null. Callers
// therefore skip a null quietly.
Object* ObjectNamed(LevelEventRunner& r, const TimelineSignal& s) {
    const std::string name = Text(s, "object");
    auto it = r.objects.find(name);
    Object* o = it != r.objects.end() ? it->second.get() : nullptr;
    if (!o) Log::Errorf("level events: {}: no object \"{}\" in this section", s.name, name);
    return o;
}

}  // namespace

void TriggerQuestionSystem(LevelEventRunner& r, const TimelineSignal&) {
    CommonEventsTrigger* trigger = r.trigger.get();
    FAIL_IF_UNWIRED(trigger);
    trigger->TriggerQuestionSystem();
}

// With three cameras wired, 0 to 2 are accepted. A call without a usable number arrives as -1 and
// is reported like any other index out of range.
void ActivateCamera(LevelEventRunner& r, const TimelineSignal& s) {
    CommonEventsTrigger* trigger = r.trigger.get();
    FAIL_IF_UNWIRED(trigger);
    const int index = Int(s, "camera", -1);
    if (index < 0 || index >= static_cast<int>(r.cameras.size())) {
        Log::Errorf("level events: ActivateCamera: no camera {} in this section", index);
        return;
    }
    // The trigger's method takes no argument; it gets the camera through this field, which must be
    // set first and keeps its value afterwards.
    trigger->camera = r.cameras[index].get();
    trigger->ActivateCamera();
}

void TriggerAffectStatus(LevelEventRunner& r, const TimelineSignal&) {
    CommonEventsTrigger* trigger = r.trigger.get();
    FAIL_IF_UNWIRED(trigger);
    trigger->TriggerAffectStatus();
}

void OpenStatusWidget(LevelEventRunner& r, const TimelineSignal&) {
    CommonEventsTrigger* trigger = r.trigger.get();
    FAIL_IF_UNWIRED(trigger);
    trigger->OpenStatusWidget();
}

void TriggerGoToNextLevelSection(LevelEventRunner& r, const TimelineSignal&) {
    CommonEventsTrigger* trigger = r.trigger.get();
    FAIL_IF_UNWIRED(trigger);
    trigger->TriggerGoToNextLevelSection();
}

void AskThisQuestion(LevelEventRunner& r, const TimelineSignal&) {
    ChoicesData* question = r.question.get();
    FAIL_IF_UNWIRED(question);
    question->AskThisQuestion();
}

void AffectStatus(LevelEventRunner& r, const TimelineSignal&) {
    ChoicesData* question = r.question.get();
    FAIL_IF_UNWIRED(question);
    question->AffectStatus();
}

void InvokeMothersReaction(LevelEventRunner& r, const TimelineSignal&) {
    ChoicesData* question = r.question.get();
    FAIL_IF_UNWIRED(question);
    question->InvokeMothersReaction();
}

void ForceFail(LevelEventRunner&, const TimelineSignal&) {
    ChoicesWidget* panel = Panel();
    FAIL_IF_UNWIRED(panel);
    panel->ForceFail();
}

void SetReactionOfMainCharacter(LevelEventRunner& r, const TimelineSignal& s) {
    LevelInstanceManager* section = r.section.get();
    FAIL_IF_UNWIRED(section);
    section->SetReactionOfMainCharacter(Reaction_SO{Text(s, "reaction")});
}

void LoadJailScene(LevelEventRunner& r, const TimelineSignal&) {
    LevelInstanceManager* section = r.section.get();
    FAIL_IF_UNWIRED(section);
    section->LoadJailScene();
}

// The load is a coroutine, so it is started as a sequence on the section; this handler returns
// without waiting for it.
void ActuallyLoadNextScene(LevelEventRunner& r, const TimelineSignal&) {
    LevelInstanceManager* section = r.section.get();
    FAIL_IF_UNWIRED(section);
    section->StartSequence(section->ActuallyLoadNextScene());
}

// `ready` defaults to true, so only a call that wants to pass false has to spell the argument out.
void MarkReadyToSave(LevelEventRunner& r, const TimelineSignal& s) {
    const std::string name = Text(s, "widget");
    auto it = r.widgets.find(name);
    AffectSaveDataWidget* w = it != r.widgets.end() ? it->second.get() : nullptr;
    if (!w) {
        Log::Errorf("level events: MarkReadyToSave: no widget \"{}\" in this section", name);
        return;
    }
    w->MarkReadyToSave(Flag(s, "ready", true));
}

void IncrementCoinCount(LevelEventRunner&, const TimelineSignal& s) {
    GameManager* game = LevelAccess::Game();
    FAIL_IF_UNWIRED(game);
    game->IncrementCoinCount(Int(s, "amount", 0));
}

void MainCharacterSetExpression(LevelEventRunner& r, const TimelineSignal& s) {
    CharacterWidget* child = Child(r);
    FAIL_IF_UNWIRED(child);
    child->SetExpression(Text(s, "expression"));
}

// A name that does not parse to an AnimationState leaves the current animation as it is, without a
// log line here. Expressions differ: their text is passed on unparsed.
void MainCharacterSetAnimation(LevelEventRunner& r, const TimelineSignal& s) {
    CharacterWidget* child = Child(r);
    FAIL_IF_UNWIRED(child);
    if (auto anim = TryParse<AnimationState>(Text(s, "animation"))) child->SetAnimation(*anim);
}

void MainCharacterPlayTears(LevelEventRunner& r, const TimelineSignal& s) {
    CharacterWidget* child = Child(r);
    FAIL_IF_UNWIRED(child);
    child->PlayTears(Flag(s, "play", true));
}

void MainCharacterWear(LevelEventRunner& r, const TimelineSignal& s) {
    CharacterWidget* child = Child(r);
    FAIL_IF_UNWIRED(child);
    if (Object* o = ObjectNamed(r, s)) child->Wear(*o);
}

// The child takes a thing in its hand, drawn at its real height against the child's at this
// age; a small one (a phone, a book) a little larger, within what the staging allows small
// things, so it reads on a phone.
void MainCharacterHold(LevelEventRunner& r, const TimelineSignal& s) {
    CharacterWidget* child = Child(r);
    FAIL_IF_UNWIRED(child);
    constexpr float kReadable = 1.5f;
    // Read once, at the first hold, and kept for the rest of the run. A failed read is kept as
    // well, so later holds then also use a metre a unit.
    static const std::optional<BodySizes> sizes = BodySizes::LoadShipped(nullptr);
    LevelInstanceManager* section = r.section.get();
    // The level's index serves as the child's age; the unset value -1 becomes 0.
    const int age = section ? std::max(0, section->level_index) : 0;
    const float metres = static_cast<float>(s.args.value("height", 0.0));
    float units = metres;  // without the sizes, a metre a unit
    if (sizes) {
        const float band = sizes->band_height.count(CharacterRigBuilder::BandOf(age))
                               ? sizes->band_height.at(CharacterRigBuilder::BandOf(age))
                               : 3.f;
        const float boost =
            metres < sizes->staging.held_below_metres ? std::min(kReadable, sizes->staging.held_max) : 1.f;
        // Scales the thing by the child's drawn height over its real one. With a band of 3 units,
        // a child of 1 m and a thing of 0.2 m, that is 0.6 units, or 0.9 with a boost of 1.5. A
        // missing height gives 0 and so a picture without size.
        units = band * metres / sizes->HeightAt(age) * boost;
    }
    const std::string art = Text(s, "art");
    // Each call makes a new object under the child's own and then passes it to Hold.
    Object* held = Object::Create("held", child->gameObject());
    auto* picture = held->AddComponent<SpriteRenderer>();
    picture->sprite = art;
    picture->size = {units, units};
    child->Hold(*held);
}

void MotherSetExpression(LevelEventRunner& r, const TimelineSignal& s) {
    MotherWidget* mother = Mother(r);
    FAIL_IF_UNWIRED(mother);
    mother->SetExpression(Text(s, "expression"));
}

// As with the child's animation, a reaction name that does not parse is skipped and the mother
// stays as she is.
void MotherDoAnimation(LevelEventRunner& r, const TimelineSignal& s) {
    MotherWidget* mother = Mother(r);
    FAIL_IF_UNWIRED(mother);
    if (auto reaction = TryParse<MothersReaction>(Text(s, "reaction"))) mother->DoAnimation(*reaction);
}

void ShowObject(LevelEventRunner& r, const TimelineSignal& s) {
    if (Object* o = ObjectNamed(r, s)) o->SetActive(true);
}

void HideObject(LevelEventRunner& r, const TimelineSignal& s) {
    if (Object* o = ObjectNamed(r, s)) o->SetActive(false);
}

void PoliceJailShout(LevelEventRunner& r, const TimelineSignal& s) {
    // The handler has the same name as the class and hides it in this scope, so the type needs its
    // namespace.
    sprout::PoliceJailShout* shout = r.police_shout.get();
    FAIL_IF_UNWIRED(shout);
    // Emptied first so that layers from an earlier shout do not pile up; a call without the
    // argument leaves the list empty. It has to be filled before the object is shown below, since
    // showing it starts the shout.
    shout->show_important_layer_mask.clear();
    if (auto it = s.args.find("show_important_layer_mask"); it != s.args.end() && it->is_array()) {
        // Entries are read one at a time: one that is not a string is left out, and the others
        // keep their order.
        JsonReader reader = ArgsReader();
        const std::string where = JsonReader::Key(s.name, "show_important_layer_mask");
        for (size_t i = 0; i < it->size(); ++i)
            if (std::string layer; reader.GetString((*it)[i], JsonReader::Index(where, i), layer))
                shout->show_important_layer_mask.push_back(std::move(layer));
    }
    // Showing it is what sets it off; a second shout shows it again.
    shout->gameObject()->SetActive(false);
    shout->gameObject()->SetActive(true);
}

}  // namespace LevelEvents
}  // namespace sprout
